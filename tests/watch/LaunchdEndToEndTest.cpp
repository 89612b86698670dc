// The program, its launchd jobs and the agent runner together: real job files, the real launchctl
// on the private session bus, the real executable started by the runner.
#include "TempHome.h"
#include "TestPaths.h"
#include "WaitFor.h"
#include "WatchTestDoubles.h"
#include "foundation/ControllerState.h"
#include "foundation/Settings.h"
#include "platform/plist/PropertyList.h"
#include "platform/desktop/SystemTools.h"
#include "support/FWTask.h"
#include "watch/FWLaunchd.h"
#include "watch/JobDictionaries.h"
#include "watch/ProjectWatching.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::PlistArray;
using platform::PlistDictionary;
using platform::PlistValue;
using reelkeep::JobNames::kWatcher;

namespace {

std::string readText(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Counts occurrences that do not overlap, because the search resumes after the whole match: "aa"
// is found once in "aaa". The searched text must not be empty, or the position would never
// advance.
size_t count(const std::string& text, const std::string& what)
{
    size_t found = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++found;
    return found;
}

class LaunchdEndToEndTest : public ::testing::Test {
protected:
    // The tests start real executables, so without the bundle or a runnable launchctl they are
    // skipped instead of failing.
    void SetUp() override
    {
        if (!fs::exists(exe()) || access(launchctl().c_str(), X_OK) != 0)
            GTEST_SKIP() << "needs the bundle and build/bin/launchctl";
    }

    void TearDown() override
    {
        // GoogleTest calls TearDown even after a skip in SetUp, and then there is no launchctl to
        // rely on and nothing was loaded.
        if (IsSkipped())
            return;
        // Let the started runs end (they reload the watcher themselves), then unload it so that the
        // runner has nothing left to do when the home folder goes.
        waitFor([&] { return starts() == ends(); }, 30s);
        reelkeep::FWTask::runTask(launchctl(), std::vector<std::string>{"unload", watcherFile()});
    }

    static std::string exe() { return (testpaths::bundleDir() / "Contents/MacOS/Reelkeep").string(); }
    static const std::string& launchctl() { return platform::systemToolPath(platform::SystemTool::Launchctl); }
    static std::string watcherFile() { return reelkeep::FWLaunchd::jobFile(kWatcher, true, true).value(); }

    // Stores the paths exactly as given, so a test can list a project in its "~/" form and leave
    // the expansion to the program.
    void writeSettings(const PlistArray& paths)
    {
        PlistArray list;
        for (const auto& path : paths)
            list.emplace_back(PlistDictionary{{"path", path}, {"sequences", PlistArray{}}, {"selectedUUID", ""}});
        const std::string file = reelkeep::settingsFilePath().value();
        fs::create_directories(fs::path(file).parent_path());
        // A failed ASSERT returns from this helper alone; the calling test carries on and is
        // marked as failed.
        ASSERT_TRUE(platform::PropertyList::writeFile(file, PlistDictionary{{"filelist", list}}));
    }

    std::string makeProject(const std::string& relative)
    {
        const auto path = m_home.file(relative);
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement, before a job can watch it.
        std::ofstream(path) << "<xmeml version=\"5\"/>";
        return path.string();
    }

    std::string agentLog() const { return readText(m_home.path() / "Library/Logs/launchd-agent.log"); }
    // The runner's log is the evidence for starts and ends. The colon straight after the job name
    // keeps out jobs whose longer names merely begin with it.
    size_t starts() const { return count(agentLog(), std::string(kWatcher) + ": started"); }
    size_t ends() const { return count(agentLog(), std::string(kWatcher) + ": pid"); }

    // Every task log of the program, rotated ones included.
    std::string taskLogs() const
    {
        std::string all;
        // With an error code, a log folder that does not exist yet gives an empty loop and empty
        // text instead of an exception.
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(m_home.path() / "Library/Logs/Fernwick", error))
            all += readText(entry.path());
        return all;
    }

    // Waits for the runner to start the watcher after a save; reports how long it took.
    void expectStartAfterSave(size_t startsBefore, const std::function<void()>& save, const char* how)
    {
        const auto saved = std::chrono::steady_clock::now();
        save();
        ASSERT_TRUE(waitFor([&] { return starts() > startsBefore; }, 10s)) << how << "\n" << agentLog();
        const auto latency =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - saved);
        RecordProperty(std::string("start latency ") + how + " (ms)", static_cast<int>(latency.count()));
        std::cout << "watcher started " << latency.count() << " ms after a save " << how << '\n';
        // Waiting for the run to end keeps the next save from falling into a run that is still
        // going, where a start could not be tied to it.
        ASSERT_TRUE(waitFor([&] { return ends() >= starts(); }, 30s)) << agentLog();
    }

    // Declared first, so the home exists before the other members are built and is destroyed after
    // them.
    TempHome m_home;
    reelkeep::SettingsFile m_settings;
    RecordingWindowBridge m_window;
    reelkeep::ControllerState m_state;
};

} // namespace

TEST_F(LaunchdEndToEndTest, ASavedProjectStartsTheProcessingPass)
{
    const std::string project = makeProject("Movies/Cut.fcp");
    // The project is listed with a tilde although the file was made under an absolute path, so the
    // watch works only if the path is expanded.
    writeSettings({"~/Movies/Cut.fcp"});
    reelkeep::ProjectWatching watching(
        m_settings, m_window, m_state, [] { return 7; }, exe());
    watching.jobs().generateLaunchdPlist();
    // The save must come after the job is loaded, since a change made earlier would not be noticed
    // as a new one.
    ASSERT_TRUE(waitFor([&] { return agentLog().find(std::string(kWatcher) + ": loaded") != std::string::npos; }, 10s))
        << agentLog();
    // Loading must not start the watcher by itself; this also justifies the 0 passed as the count
    // before the first save.
    EXPECT_EQ(starts(), 0u);

    // Appending changes the existing file in place, so its inode stays the same.
    expectStartAfterSave(
        0, [&] { std::ofstream(project, std::ios::app) << "<!-- saved -->"; }, "in place");
    EXPECT_NE(taskLogs().find("Processing projects..."), std::string::npos) << taskLogs();

    // The earlier save has already left starts in the log, so the second wait needs a fresh
    // baseline.
    const size_t before = starts();
    expectStartAfterSave(
        before,
        [&] {
            // Renaming over the project puts a different inode at the watched path. A watch tied
            // to the old file rather than to the path would miss this kind of save.
            const std::string replacement = project + ".saving";
            std::ofstream(replacement) << "<xmeml version=\"5\"><!-- saved again --></xmeml>";
            fs::rename(replacement, project);
        },
        "by a rename over it");
}

TEST_F(LaunchdEndToEndTest, RepopulateRewritesTheWatcherOnlyWhenAWatchedFileIsGone)
{
    const std::string kept = makeProject("Kept.fcp");
    const std::string gone = makeProject("Gone.fcp");
    writeSettings({"~/Kept.fcp", "~/Gone.fcp"});
    fs::create_directories(fs::path(watcherFile()).parent_path());
    // The job file is written directly and not loaded, so the later comparison starts from a known
    // file that lists both projects.
    ASSERT_TRUE(platform::PropertyList::writeFile(watcherFile(), reelkeep::watcherJob(exe(), {kept, gone})));
    // Inode and modification time are kept besides the text, because rewriting identical content
    // would not show in the text.
    struct stat before {};
    ASSERT_EQ(stat(watcherFile().c_str(), &before), 0);
    const std::string contentBefore = readText(watcherFile());

    EXPECT_EQ(reelkeep::FWTask::terminationCodeFromTask(exe(), std::vector<std::string>{"-repopulate"}), 0);
    struct stat after {};
    ASSERT_EQ(stat(watcherFile().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(readText(watcherFile()), contentBefore);

    // The settings still list both projects; the missing file alone must cause the rewrite, which
    // leaves just the kept path.
    fs::remove(gone);
    EXPECT_EQ(reelkeep::FWTask::terminationCodeFromTask(exe(), std::vector<std::string>{"-repopulate"}), 0);
    EXPECT_EQ(platform::PropertyList::readFile(watcherFile()), PlistValue(reelkeep::watcherJob(exe(), {kept})));
    EXPECT_NE(taskLogs().find("Repopulating watch files..."), std::string::npos);
}

TEST_F(LaunchdEndToEndTest, ReloadLoadsTheWatcherAndTheAutosaveJob)
{
    const std::string project = makeProject("Cut.fcp");
    const std::string autosaveFile = reelkeep::FWLaunchd::jobFile(reelkeep::JobNames::kAutosave, true, true).value();
    fs::create_directories(fs::path(watcherFile()).parent_path());
    ASSERT_TRUE(platform::PropertyList::writeFile(watcherFile(), reelkeep::watcherJob(exe(), {project})));
    ASSERT_TRUE(platform::PropertyList::writeFile(autosaveFile, reelkeep::autosaveJob(exe(), 3600)));

    EXPECT_EQ(reelkeep::FWTask::terminationCodeFromTask(exe(), std::vector<std::string>{"-reload"}), 0);

    const std::string listed = reelkeep::FWTask::stringFromTask(launchctl(), std::vector<std::string>{"list"});
    // The autosave job's name begins with the watcher's name, so the tab and newline are needed to
    // match the whole name and not a part of the other line.
    EXPECT_NE(listed.find("\tcom.fernwick.Reelkeep\n"), std::string::npos) << listed;
    EXPECT_NE(listed.find("\tcom.fernwick.Reelkeep.Autosave\n"), std::string::npos) << listed;
    // The mask drops bits that are not permissions before the comparison with 0644.
    EXPECT_EQ(fs::status(watcherFile()).permissions() & fs::perms::mask, fs::perms(0644));
    // TearDown unloads the watcher but not the autosave job, so this test has to unload it itself.
    reelkeep::FWTask::runTask(launchctl(), std::vector<std::string>{"unload", autosaveFile});
}
