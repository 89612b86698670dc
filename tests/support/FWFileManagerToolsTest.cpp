/*
 * Checks the FWFileManager services that go beyond single file calls: trashing by name or type,
 * touching, zipping, copying in the background, registering an application with the desktop, and
 * file references. The background tests hand over a RecordingDelegate, block until it has been
 * told of the end, and then examine the status it kept. An error during such a copy arrives in
 * that status, while a missing source is refused at the start and returns no operation.
 */
#include "support/FWFileManager.h"

#include "PrivilegeFixture.h"
#include "platform/desktop/DesktopEntry.h"
#include "platform/plist/PropertyList.h"

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>

namespace fs = std::filesystem;
using reelkeep::FileOperation;
using reelkeep::FileOperationStatus;
using reelkeep::FWFileManager;
using namespace std::chrono_literals;

namespace {

class FWFileManagerToolsTest : public PrivilegeFixture {
protected:
    static std::string contents(const std::string& file)
    {
        std::string text;
        platform::readWholeFile(file, text);
        return text;
    }
};

// Passes the final status of a copy from the thread that reports it to the test thread. The status
// is stored under the lock, and an empty value means that no end has been reported yet.
class RecordingDelegate final : public reelkeep::FileOperationDelegate {
public:
    void fileOperationFinished(const FileOperationStatus& status, FileOperation&) override
    {
        std::lock_guard guard(m_lock);
        // Stored before the notification and under the lock, so a woken waiter finds the value in
        // place.
        finished = status;
        m_done.notify_all();
    }
    std::optional<FileOperationStatus> waitForFinish()
    {
        std::unique_lock guard(m_lock);
        // The condition covers an operation that finished before the wait began, and also wakeups
        // without a cause. The limit of ten seconds turns a missing report into a failed test
        // instead of a hang; the result is then empty.
        m_done.wait_for(guard, 10s, [&] { return finished.has_value(); });
        return finished;
    }

    // Written by the reporting thread, so a test should read it through waitForFinish, which takes
    // the lock.
    std::optional<FileOperationStatus> finished;

private:
    std::mutex m_lock;
    std::condition_variable m_done;
};

} // namespace

TEST_F(FWFileManagerToolsTest, TrashesFilesByNameOrTypeAnywhereBelowAFolder)
{
    makeFile("Caches/.DS_Store");
    makeFile("Caches/A/.DS_Store");
    makeFolder("Caches/.DS_Store.d");
    makeFolder("Caches/B/.DS_Store");
    makeFile("Caches/B/.DS_Store/.DS_Store");
    makeFile("Caches/A/one.cache.PLIST");
    makeFile("Caches/A/two.plist");
    makeFile("Caches/A/keep.txt");

    // The result lists the original places of the files, not their new names in the trash. The
    // name must match in full.
    EXPECT_EQ(FWFileManager::trashFilesNamed(".DS_Store", path("Caches")),
              (std::vector<std::string>{path("Caches/.DS_Store"), path("Caches/A/.DS_Store"),
                                        path("Caches/B/.DS_Store/.DS_Store")}));
    EXPECT_TRUE(fs::is_directory(path("Caches/B/.DS_Store"))) << "a folder of that name is searched, not trashed";
    // The type is the last extension, compared without regard to case, so "one.cache.PLIST" counts
    // as a plist.
    EXPECT_EQ(FWFileManager::trashFilesOfType("plist", path("Caches")),
              (std::vector<std::string>{path("Caches/A/one.cache.PLIST"), path("Caches/A/two.plist")}));
    EXPECT_TRUE(exists(path("Caches/A/keep.txt")));
    // Three files by name and two by type. The three share the name ".DS_Store", so the trash must
    // have given them separate names for the count to reach five.
    EXPECT_EQ(trashNames().size(), 5u);
}

TEST_F(FWFileManagerToolsTest, TouchUpdatesTheDateAndCreatesNothing)
{
    const std::string file = makeFile("Cut.fcp");
    const auto old = fs::file_time_type::clock::now() - 24h;
    fs::last_write_time(file, old);
    EXPECT_TRUE(FWFileManager::touchFile(file));
    // The file was dated a day back; a time later than 23 hours after that lies within about the
    // last hour, which leaves room for a slow run.
    EXPECT_GT(fs::last_write_time(file), old + 23h);
    EXPECT_FALSE(FWFileManager::touchFile(std::nullopt));

    // Not writable by the user: the tool runs with the right, and waits.
    FWFileManager::touchFile(path("missing.fcp"));
    EXPECT_FALSE(exists(path("missing.fcp")));
    // Just one command ran, so neither the existing file nor the absent path went through the
    // privileged tool.
    ASSERT_EQ(privileges().runs.size(), 1u);
    // The -c option tells touch not to create a file, which is why the missing one is still
    // missing.
    EXPECT_EQ(privileges().runs[0], (PrivilegedRun{"/usr/bin/touch", {"-c", "--", path("missing.fcp")}, true}));
}

TEST_F(FWFileManagerToolsTest, CompressKeepsTheItemAsTheTopEntryAndTrashesAnOldArchive)
{
    makeFile("Logs/Reelkeep.1.log", "line\n");
    makeFile("Logs/Sub/Reelkeep.task.1.log", "task\n");
    // The destination is taken on purpose: the old archive has to end up in the trash with its
    // contents intact instead of being overwritten.
    const std::string zip = makeFile("Desktop/Reelkeep Logs.zip", "old archive");
    EXPECT_TRUE(FWFileManager::compressFile(path("Logs"), zip));
    EXPECT_EQ(trashNames(), std::vector<std::string>{"Reelkeep Logs.zip"});
    EXPECT_EQ(contents(path(".local/share/Trash/files/Reelkeep Logs.zip")), "old archive");

    const std::string archive = contents(zip);
    // Searching backwards from position 0 can match only at the very start, where a zip file with
    // entries has its first local header.
    EXPECT_EQ(archive.rfind("PK\x03\x04", 0), 0u);
    // Zip stores entry names uncompressed, so they can be found in the raw bytes. They start at
    // the compressed folder's own name.
    for (const char* entry : {"Logs/", "Logs/Reelkeep.1.log", "Logs/Sub/", "Logs/Sub/Reelkeep.task.1.log"})
        EXPECT_NE(archive.find(entry), std::string::npos) << entry;

    EXPECT_FALSE(FWFileManager::compressFile(path("missing"), path("Desktop/none.zip")));
    EXPECT_NE(
        logText().find("Error compressing file: Could not read " + path("missing") + ": " + std::strerror(ENOENT)),
        std::string::npos)
        << logText();
}

TEST_F(FWFileManagerToolsTest, CopyWithProgressReportsItsDetailsWhenFinished)
{
    makeFile("Project/Cut.fcp", std::string(3000, 'c'));
    makeFile("Project/Media/clip.mov", std::string(1000, 'm'));
    auto delegate = std::make_shared<RecordingDelegate>();
    // The folder Copies/new does not exist yet and has to be created by the copy. The last two
    // arguments are handed back untouched in the status; the explicit std::string matters because
    // any_cast needs the exact type.
    ASSERT_TRUE(FWFileManager::copyFileWithProgress(path("Project"), path("Copies/new/Project"), delegate,
                                                    std::string("first"), 2));
    const auto finished = delegate->waitForFinish();
    ASSERT_TRUE(finished);
    EXPECT_EQ(finished->stage, FileOperationStatus::Complete);
    EXPECT_EQ(finished->operationType, "copy");
    EXPECT_EQ(finished->source, path("Project"));
    EXPECT_EQ(std::any_cast<std::string>(finished->object), "first");
    EXPECT_EQ(std::any_cast<int>(finished->object2), 2);
    EXPECT_EQ(finished->totalBytes, 4000u);
    EXPECT_EQ(finished->bytesCompleted, 4000u);
    // Folders count as items but add no bytes: Project, Cut.fcp, Media and clip.mov make 4 items,
    // and 3000 + 1000 make 4000 bytes.
    EXPECT_EQ(finished->totalItems, 4u);
    EXPECT_EQ(finished->error, std::nullopt);
    EXPECT_EQ(contents(path("Copies/new/Project/Media/clip.mov")), std::string(1000, 'm'));

    testing::internal::CaptureStderr();
    // The delegate still holds the status of the first copy, so waiting on it would return that
    // one at once. The refusal shows in the empty return value and on the console.
    EXPECT_FALSE(FWFileManager::copyFileWithProgress(path("none"), path("Copies/none"), delegate));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Error: File " + path("none") +
                                                          " doesn't exist. Aborting copy process..."),
              std::string::npos);
}

TEST_F(FWFileManagerToolsTest, CancelledCopyEndsWithItsErrorAndLeavesNoHalfCopy)
{
    // Many files give the cancellation time to arrive while the copy is still running.
    for (int i = 0; i < 200; ++i)
        makeFile("Media/clip" + std::to_string(i) + ".mov", std::string(4096, 'm'));
    auto delegate = std::make_shared<RecordingDelegate>();
    const auto operation = FWFileManager::copyFileWithProgress(path("Media"), path("Copy/Media"), delegate);
    ASSERT_TRUE(operation);
    // Cancelling is a request. The end still comes through the delegate, with the stage Complete
    // and an error that tells it from a success.
    FWFileManager::cancelFileOperation(*operation);
    const auto finished = delegate->waitForFinish();
    ASSERT_TRUE(finished);
    EXPECT_EQ(finished->stage, FileOperationStatus::Complete);
    ASSERT_TRUE(finished->error);
    EXPECT_NE(finished->error->find("stopped"), std::string::npos) << *finished->error;
    EXPECT_FALSE(exists(path("Copy/Media")));
    EXPECT_LT(finished->itemsCompleted, finished->totalItems);
}

TEST_F(FWFileManagerToolsTest, FailedAsynchronousCopyIsReportedAsFinishedWithItsError)
{
    makeFile("Cut.fcp");
    makeFile("Copies/Cut.fcp", "taken");
    auto delegate = std::make_shared<RecordingDelegate>();
    // The start succeeds although the destination is taken, because the conflict comes up during
    // the copy and is reported with the final status. The existing file is not replaced.
    ASSERT_TRUE(FWFileManager::copyFileWithProgress(path("Cut.fcp"), path("Copies/Cut.fcp"), delegate));
    const auto finished = delegate->waitForFinish();
    ASSERT_TRUE(finished);
    ASSERT_TRUE(finished->error);
    EXPECT_NE(finished->error->find("File exists"), std::string::npos);
    EXPECT_EQ(contents(path("Copies/Cut.fcp")), "taken");
}

TEST_F(FWFileManagerToolsTest, RegisteringAnApplicationWritesItsDesktopEntry)
{
    const std::string bundle = path("Applications/Reelkeep.app");
    const std::string executable = makeFile("Applications/Reelkeep.app/Contents/MacOS/Reelkeep");
    fs::permissions(executable, fs::perms::owner_all);
    // The bundle gets the identifier the entry is later found by, the name it shows, and the
    // executable's name, which is looked up below Contents/MacOS.
    EXPECT_TRUE(platform::PropertyList::writeFile(
        bundle + "/Contents/Info.plist", platform::PlistDictionary{{"CFBundleIdentifier", "com.fernwick.Reelkeep"},
                                                                   {"CFBundleExecutable", "Reelkeep"},
                                                                   {"CFBundleName", "Reelkeep"}}));
    EXPECT_TRUE(FWFileManager::registerApplicationWithLaunchServices(bundle));
    const auto entry = platform::DesktopEntry::find("com.fernwick.Reelkeep");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->value("X-Bundle-Path"), bundle);
    EXPECT_EQ(entry->value("Name"), "Reelkeep");
    const auto commands = entry->commandLines({"/p/Cut.fcp"});
    ASSERT_TRUE(commands);
    // The command is a list of separate arguments, with the file passed in as the last one.
    EXPECT_EQ(commands->front(), (std::vector<std::string>{bundle + "/Contents/MacOS/Reelkeep", "/p/Cut.fcp"}));

    // This bundle is an empty folder without an Info.plist, so there is nothing to register.
    EXPECT_FALSE(FWFileManager::registerApplicationWithLaunchServices(makeFolder("Applications/Broken.app")));
}

TEST_F(FWFileManagerToolsTest, FileReferencesResolveBackToTheirPath)
{
    const std::string file = makeFile("Projects/Cut.fcp");
    const auto reference = FWFileManager::stringToFSRef(file);
    ASSERT_TRUE(reference);
    // A reference leads back to the resolved path, so the expected value is made canonical too;
    // the temporary home may itself be reached through a link.
    EXPECT_EQ(FWFileManager::stringWithFSRef(*reference), fs::canonical(file).string());
    EXPECT_FALSE(FWFileManager::stringToFSRef(path("none.fcp")));
}
