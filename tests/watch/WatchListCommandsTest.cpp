/*
 * Checks that the watcher job file on disk follows the watch list. Each test prepares project
 * files and a list, either in the settings file or through m_list, then runs one of the commands
 * and compares the job read back with the one watcherJob builds for the expected paths. The cases
 * cover a job that must be rewritten, one that must be created, and one that must not be touched
 * at all.
 */
#include "watch/WatchListCommands.h"

#include "LaunchdJobsFixture.h"

#include <sys/stat.h>

namespace fs = std::filesystem;
using platform::PlistArray;
using platform::PlistValue;
using reelkeep::JobNames::kWatcher;

namespace {

class WatchListCommandsTest : public LaunchdJobsFixture {
protected:
    reelkeep::WatchListCommands& commands()
    {
        // Built at the first call, so a test can set up settings, mode and job files before the
        // commands object exists. Later calls in the same test return the same object.
        if (!m_commands)
            m_commands = std::make_unique<reelkeep::WatchListCommands>(m_list, jobs());
        return *m_commands;
    }

    // What a rewrite would change: the file's identity and time as well as its content.
    static std::string fingerprint(const std::string& path)
    {
        struct stat info {};
        if (stat(path.c_str(), &info) != 0)
            return "missing";
        std::ifstream in(path);
        const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Replacing the file by a new one with equal content changes the inode, and writing it in
        // place changes the time, so either kind of rewrite shows even when the text stays the
        // same.
        return std::to_string(info.st_ino) + " " + std::to_string(info.st_mtim.tv_sec) + "." +
               std::to_string(info.st_mtim.tv_nsec) + " " + content;
    }

    std::unique_ptr<reelkeep::WatchListCommands> m_commands;
};

} // namespace

TEST_F(WatchListCommandsTest, ADeletedWatchedFileRewritesTheWatcherWithoutIt)
{
    const std::string a = makeProject("A.fcp");
    const std::string b = makeProject("B.fcp");
    writeSettings({{"filelist", PlistArray{entry("~/A.fcp"), entry("~/B.fcp")}}});
    jobs().generateLaunchdPlist();
    // Confirms that the job starts with both files; otherwise the final check could pass without
    // anything having been removed.
    ASSERT_EQ(readJob(kWatcher), PlistValue(reelkeep::watcherJob(kProgram, {a, b})));

    // Only the file goes; its entry stays in the stored list, so the command has to look at the
    // disk to notice.
    fs::remove(b);
    commands().repopulateWatchFiles();

    EXPECT_EQ(readJob(kWatcher), PlistValue(reelkeep::watcherJob(kProgram, {a})));
}

TEST_F(WatchListCommandsTest, AMissingOrDamagedWatcherIsWrittenAgainWhenTheListWantsIt)
{
    const std::string a = makeProject("A.fcp");
    writeSettings({{"filelist", PlistArray{}}});
    commands().repopulateWatchFiles(); // an empty list wants no watcher
    EXPECT_FALSE(fs::exists(jobPath(kWatcher)));

    writeSettings({{"filelist", PlistArray{entry("~/A.fcp")}}});
    commands().repopulateWatchFiles();
    EXPECT_EQ(readJob(kWatcher), PlistValue(reelkeep::watcherJob(kProgram, {a})));

    // The job file still exists but is now empty, so a check for existence alone would wrongly
    // leave it as it is.
    std::ofstream(jobPath(kWatcher), std::ios::trunc).flush(); // what a full disk left
    commands().repopulateWatchFiles();
    EXPECT_EQ(readJob(kWatcher), PlistValue(reelkeep::watcherJob(kProgram, {a})));
}

TEST_F(WatchListCommandsTest, AWatcherWithAllItsFilesIsLeftUntouched)
{
    makeProject("A.fcp");
    writeSettings({{"filelist", PlistArray{entry("~/A.fcp")}}});
    jobs().generateLaunchdPlist();
    const std::string before = fingerprint(jobPath(kWatcher));
    // Forgets the tool calls made while the job was set up, so that the last check sees only those
    // of repopulateWatchFiles.
    m_tools.calls.clear();

    commands().repopulateWatchFiles();

    EXPECT_EQ(fingerprint(jobPath(kWatcher)), before);
    EXPECT_TRUE(m_tools.calls.empty());
}

TEST_F(WatchListCommandsTest, RemovingSelectedProjectsRewritesTheJobs)
{
    useWindowMode();
    const std::string a = makeProject("A.fcp");
    makeProject("B.fcp");
    m_list.addFileToList("~/A.fcp");
    m_list.addFileToList("~/B.fcp");

    // An empty selection keeps both rows and writes no job, which also shows that adding the
    // projects did not write one.
    commands().removeFile({});
    EXPECT_EQ(m_list.fileArray().size(), 2u);
    EXPECT_FALSE(fs::exists(jobPath(kWatcher)));

    // Rows count from 0, so row 1 is B.fcp and A.fcp is what the rewritten job must still watch.
    commands().removeFile({1});
    ASSERT_EQ(m_list.fileArray().size(), 1u);
    EXPECT_EQ(readJob(kWatcher), PlistValue(reelkeep::watcherJob(kProgram, {a})));
    EXPECT_TRUE(fs::exists(jobPath(reelkeep::JobNames::kProjectWatcher)));
    EXPECT_TRUE(fs::exists(a)); // the project itself stays
}
