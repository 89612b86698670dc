/*
 * Checks how FWFileManager copies, moves, creates, removes and trashes items, first with plain
 * file calls and then, when those fail and it is allowed, through a privileged command. The
 * fixture records the commands in privileges().runs and counts the requests for the right, so a
 * test can tell which way an operation went. Its grantRight and carryOut switches make the right
 * refused or the command ineffective. Failures are also looked up in the log.
 */
#include "support/FWFileManager.h"

#include "PrivilegeFixture.h"
#include "platform/files/FileFlags.h"
#include "platform/files/FinderInfo.h"

#include <sys/stat.h>
#include <sys/xattr.h>

namespace fs = std::filesystem;
using reelkeep::FWFileManager;
using namespace std::chrono_literals;

namespace {

class FWFileManagerTest : public PrivilegeFixture {
protected:
    static std::string contents(const std::string& file)
    {
        std::string text;
        platform::readWholeFile(file, text);
        return text;
    }
};

} // namespace

TEST_F(FWFileManagerTest, CopyKeepsContentsModeTimesAndFinderInfo)
{
    const std::string source = makeFolder("Cut.fcpbundle");
    const std::string file = makeFile("Cut.fcpbundle/Sub/project.fcp", "xml");
    ::chmod(file.c_str(), 0640);
    // An old date and an unusual mode differ from what a newly written file would get, so equal
    // values on the copy show that they were carried over.
    fs::last_write_time(file, fs::file_time_type::clock::now() - 48h);
    platform::FinderInfo info;
    info.setTypeCode(0x4B657947); // 'KeyG'
    // Without extended attributes on the file system just the Finder info check is left out; the
    // rest of the test still counts.
    const bool withAttributes = info.write(file);

    // Nothing has created the Backup folder, so the copy has to make the parents of its
    // destination itself.
    ASSERT_TRUE(FWFileManager::copyFile(source, path("Backup/Cut.fcpbundle")));
    const std::string copy = path("Backup/Cut.fcpbundle/Sub/project.fcp");
    EXPECT_EQ(contents(copy), "xml");
    EXPECT_EQ(fs::status(copy).permissions(), fs::status(file).permissions());
    EXPECT_EQ(fs::last_write_time(copy), fs::last_write_time(file));
    if (withAttributes) {
        EXPECT_EQ(platform::FinderInfo::read(copy)->typeCode(), 0x4B657947u);
    }
    // No privileged command ran, so the attributes were kept by the plain copy and not by the -p
    // option of cp.
    EXPECT_TRUE(privileges().runs.empty());
}

TEST_F(FWFileManagerTest, FailedPlainCopyLogsAndFallsBackOnlyWhenAllowed)
{
    const std::string source = makeFile("a.fcp", "new");
    const std::string taken = makeFile("b.fcp", "old");

    // With false as the third argument the privileged way is closed: the call fails, no right is
    // requested and the existing file keeps its contents.
    EXPECT_FALSE(FWFileManager::copyFile(source, taken, false));
    EXPECT_NE(logText().find("Error copying file: Could not copy " + source + " to " + taken +
                             ": File exists. "
                             "Authorizing..."),
              std::string::npos)
        << logText();
    EXPECT_EQ(privileges().rightRequests, 0);
    EXPECT_EQ(contents(taken), "old");

    EXPECT_TRUE(FWFileManager::copyFile(source, taken));
    // The plain copy refuses an existing destination, but cp -f replaces it. A caller that leaves
    // the fallback allowed therefore overwrites the file. The "--" keeps a path that starts with a
    // dash from being read as an option.
    EXPECT_EQ(privileges().runs,
              (std::vector<PrivilegedRun>{{"/bin/cp", {"-f", "-p", "-R", "--", source, taken}, false}}));
    EXPECT_EQ(contents(taken), "new");
}

TEST_F(FWFileManagerTest, CopyWithoutAPathLogsAndNeverAsksForAPassword)
{
    // The messages go to the console as well as to the log, so the capture has to begin before the
    // calls. A missing path cannot be cured by more rights, which is why no right is requested.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(FWFileManager::copyFile(makeFile("a.fcp"), std::nullopt));
    EXPECT_FALSE(FWFileManager::copyFile(std::nullopt, path("b.fcp")));
    const std::string console = testing::internal::GetCapturedStderr();
    for (const std::string& message : {"Error copying file " + path("a.fcp") + ": destination path is nil",
                                       std::string("Error copying file: source path is nil")}) {
        EXPECT_NE(console.find(message), std::string::npos) << message;
        EXPECT_NE(logText().find(message), std::string::npos) << message;
    }
    EXPECT_EQ(privileges().rightRequests, 0);
}

TEST_F(FWFileManagerTest, MoveCreateAndRemoveFallBackWhenThePlainCallFails)
{
    const std::string source = makeFile("a.fcp", "moving");
    const std::string taken = makeFile("b.fcp", "in the way");
    EXPECT_TRUE(FWFileManager::moveFile(source, taken));
    EXPECT_EQ(privileges().runs.back(), (PrivilegedRun{"/bin/mv", {"-f", "--", source, taken}, false}));
    EXPECT_EQ(contents(taken), "moving");

    // The parent is a regular file, so no folder can be made below it.
    const std::string blocked = taken + "/sub";
    EXPECT_FALSE(FWFileManager::createDirectory(blocked, false));
    EXPECT_NE(logText().find("Error creating folder: "), std::string::npos);
    EXPECT_NE(logText().find(". Authorizing..."), std::string::npos);

    EXPECT_TRUE(FWFileManager::createDirectory(path("x/y/z")));
    EXPECT_TRUE(fs::is_directory(path("x/y/z")));
    EXPECT_TRUE(FWFileManager::moveFile(path("x"), path("w")));
    EXPECT_TRUE(fs::is_directory(path("w/y/z")));
    EXPECT_TRUE(FWFileManager::removeFile(path("w")));
    EXPECT_FALSE(exists(path("w")));
}

TEST_F(FWFileManagerTest, MissingItemsCountAsRemovedAndTrashedAndLogNothing)
{
    // An item that is already gone meets the goal of the call, so it counts as success and must
    // add nothing to the log, with or without a timeout.
    const std::string before = logText();
    EXPECT_TRUE(FWFileManager::removeFile(path("none.fcp")));
    EXPECT_TRUE(FWFileManager::trashFile(path("none.fcp")));
    EXPECT_TRUE(FWFileManager::removeFile(path("none.fcp"), 1s));
    EXPECT_EQ(logText(), before);
    EXPECT_TRUE(privileges().runs.empty());
}

TEST_F(FWFileManagerTest, TrashTakesAFreeNameAndTrashesFolderContents)
{
    EXPECT_TRUE(FWFileManager::trashFile(makeFile("a/Cut.fcp", "1")));
    EXPECT_TRUE(FWFileManager::trashFile(makeFile("b/Cut.fcp", "2")));
    // The number goes before the extension. In byte order "Cut 2.fcp" comes first because a space
    // sorts before a dot.
    EXPECT_EQ(trashNames(), (std::vector<std::string>{"Cut 2.fcp", "Cut.fcp"}));
    EXPECT_EQ(contents(path(".local/share/Trash/files/Cut 2.fcp")), "2");
    EXPECT_EQ(fs::status(path(".local/share/Trash")).permissions(), fs::perms::owner_all);

    makeFile("c/one.txt");
    makeFile("c/sub/two.txt");
    // The direct children are trashed as whole items: "sub" arrives with two.txt inside it, and
    // the folder "c" itself stays. A second call on the empty folder succeeds as well.
    EXPECT_TRUE(FWFileManager::trashDirectoryContents(path("c")));
    EXPECT_TRUE(fs::is_empty(path("c")));
    EXPECT_EQ(trashNames(), (std::vector<std::string>{"Cut 2.fcp", "Cut.fcp", "one.txt", "sub"}));
    EXPECT_TRUE(FWFileManager::trashDirectoryContents(path("c")));
}

TEST_F(FWFileManagerTest, TimedTrashFailsWhenTheItemIsStillThereAfterTheTimeout)
{
    // A locked folder keeps its items from the plain trash; the privileged move is accepted but has
    // no effect.
    const std::string item = makeFile("Locked/Cut.fcp");
    if (!platform::setImmutable(path("Locked"), true))
        GTEST_SKIP() << "this file system cannot lock a folder";
    // The command is accepted without effect, so the result must depend on whether the item is
    // really gone. The call keeps looking for the full second before it gives up.
    privileges().carryOut = false;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(FWFileManager::trashFile(item, 1s));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_EQ(privileges().runs.size(), 1u);
    EXPECT_TRUE(exists(item));

    // The lock is taken off so that the second attempt can succeed and the folder can be deleted
    // after the test.
    EXPECT_TRUE(platform::setImmutable(path("Locked"), false));
    privileges().carryOut = true;
    EXPECT_TRUE(FWFileManager::trashFile(item, 1s));
}

TEST_F(FWFileManagerTest, TimedCopiesOfFolderContentsStopAtTheFirstFailure)
{
    makeFile("src/a.txt", "a");
    makeFile("src/b.txt", "b");
    makeFile("src/c.txt", "c");
    makeFile("dst/b.txt", "taken");
    // With the right refused, the taken "b.txt" cannot be overwritten through the fallback.
    // "a.txt" is copied, "b.txt" fails and "c.txt" is left alone.
    privileges().grantRight = false;
    EXPECT_FALSE(FWFileManager::copyContentsOfDirectory(path("src"), path("dst"), 1s));
    EXPECT_TRUE(exists(path("dst/a.txt")));
    EXPECT_FALSE(exists(path("dst/c.txt"))) << "the items after the failure are not attempted";

    makeFolder("nothing");
    // An empty source has no item that could fail, so the result is success.
    EXPECT_TRUE(FWFileManager::copyContentsOfDirectory(path("nothing"), path("dst"), 1s));
}
