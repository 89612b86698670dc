/*
 * Checks what FWFileManager reports about items and the attributes it changes on them: whether a
 * folder counts as empty, sizes, Finder label colors, lock flags, and the difference between
 * links, packages and folders. The tests work on real files below the fixture's own folder. Label
 * colors and lock flags depend on the file system and on the rights of the process, so those tests
 * first try the attribute and skip themselves when it does not take.
 */
#include "support/FWFileManager.h"

#include "PrivilegeFixture.h"
#include "platform/files/FileFlags.h"
#include "platform/files/FinderInfo.h"

namespace fs = std::filesystem;
using reelkeep::FinderLabelColor;
using reelkeep::FWFileManager;

namespace {

class FWFileManagerAttributesTest : public PrivilegeFixture {};

} // namespace

TEST_F(FWFileManagerAttributesTest, FolderIsEmptyWhenItHoldsOnlyFinderFilesAndEmptyFolders)
{
    struct Case {
        // Items are created in the order given and a file does not create its folder, so "sub/"
        // has to come before "sub/zero".
        std::vector<std::string> items; // a trailing "/" makes a folder
        bool empty;
    };
    // The carriage return belongs to the name of the Finder's custom icon file. The last case,
    // "Icon" without it, is an ordinary file and makes the folder count as filled.
    const std::vector<Case> cases = {
        {{}, true},
        {{".DS_Store"}, true},
        {{".DS_Store", "Icon\r"}, true},
        {{"sub/"}, true},
        {{"sub/", "sub/deeper/", "sub/.DS_Store"}, true},
        {{"sub/", "zero"}, false},
        {{"sub/", "sub/zero"}, false},
        {{"Icon"}, false},
    };
    int number = 0;
    for (const Case& c : cases) {
        const std::string folder = makeFolder("case" + std::to_string(number++));
        for (const std::string& item : c.items) {
            if (item.ends_with('/'))
                fs::create_directories(folder + "/" + item);
            else
                std::ofstream(folder + "/" + item);
        }
        EXPECT_EQ(FWFileManager::isFolderEmpty(folder), c.empty) << ::testing::PrintToString(c.items);
    }
    EXPECT_TRUE(FWFileManager::isFolderEmpty(path("missing"))) << "an unreadable listing is empty";

    // A link back up the tree is followed once, not forever.
    const std::string looped = makeFolder("looped/inner");
    // The link at looped/inner/up points to looped, so a walk that entered it every time would go
    // through inner and up without end.
    fs::create_directory_symlink(path("looped"), looped + "/up");
    EXPECT_TRUE(FWFileManager::isFolderEmpty(path("looped")));
    EXPECT_TRUE(FWFileManager::removeFolderIfEmpty(path("looped")));
    EXPECT_FALSE(exists(path("looped")));
    // case5 is the sixth entry of the table, numbered from 0: an empty "sub" beside a file "zero".
    // Tests further down rely on that position, so new cases belong at the end.
    EXPECT_FALSE(FWFileManager::removeFolderIfEmpty(path("case5")));
    EXPECT_TRUE(exists(path("case5/zero")));
    // A file has no listing, which a query takes as empty; it is never removed as a folder.
    const std::string file = makeFile("notes.txt");
    EXPECT_TRUE(FWFileManager::isFolderEmpty(file));
    EXPECT_FALSE(FWFileManager::removeFolderIfEmpty(file));
    EXPECT_TRUE(exists(file));
}

TEST_F(FWFileManagerAttributesTest, SizesAddUpFoldersAndReadAsText)
{
    makeFile("Cut/a.fcp", std::string(1000, 'a'));
    makeFile("Cut/Media/b.mov", std::string(24, 'b'));
    fs::create_directory_symlink(path("Cut"), path("Cut/Media/loop"));
    // 1000 and 24 bytes make 1024. Following the loop link would count the same files again.
    EXPECT_EQ(FWFileManager::fileSize(path("Cut")), 1024u);
    EXPECT_EQ(FWFileManager::fileSize(path("Cut/a.fcp")), 1000u);
    EXPECT_EQ(FWFileManager::fileSize(path("none")), 0u);

    // Below 1024 the size is given in whole bytes; above it, in the largest fitting unit with two
    // decimals. For example, 1572864 / 1048576 gives 1.50 MB.
    const std::vector<std::pair<double, std::string>> sizes = {
        {0, "0 B"},           {1023, "1023 B"},        {1024, "1.00 KB"},
        {1572864, "1.50 MB"}, {1073741824, "1.00 GB"}, {5.5 * 1073741824, "5.50 GB"},
    };
    for (const auto& [bytes, text] : sizes)
        EXPECT_EQ(FWFileManager::formatFileSize(bytes), text) << bytes;
}

TEST_F(FWFileManagerAttributesTest, LabelIndexReplacesOnlyTheLabelBitsOfTheFinderFlags)
{
    const std::string file = makeFile("Cut.fcp");
    platform::FinderInfo info;
    info.setTypeCode(0x46435046);
    info.setFlags(0x0100);
    if (!info.write(file))
        GTEST_SKIP() << "no extended attributes on this file system";
    // The flags already hold 0x0100, which lies outside the label bits, so the index is still 0.
    // An index of 0 stands for no color and gives no value.
    EXPECT_EQ(FWFileManager::finderColorIndexForPath(file), 0);
    EXPECT_EQ(FWFileManager::finderColorForPath(file), std::nullopt);

    // The index is the label bits as they sit in the flags, not shifted down: 0x0100 with 4 gives
    // 0x0104. Below, 0xFF is cut to 0x0E and gives 0x010E.
    FWFileManager::setFinderColorIndex(4, file);
    EXPECT_EQ(platform::FinderInfo::read(file)->flags(), 0x0104);
    EXPECT_EQ(platform::FinderInfo::read(file)->typeCode(), 0x46435046u);
    EXPECT_EQ(FWFileManager::finderColorIndexForPath(file), 4);
    EXPECT_EQ(FWFileManager::finderColorForPath(file), (FinderLabelColor{0.2056, 0.5, 0.85}));

    FWFileManager::setFinderColorIndex(0xFF, file); // only the label bits are taken
    EXPECT_EQ(platform::FinderInfo::read(file)->flags(), 0x010E);
    EXPECT_EQ(FWFileManager::finderColorForPath(file), (FinderLabelColor{0.0888, 0.52, 0.98}));

    const std::string plain = makeFile("plain.fcp");
    FWFileManager::setFinderColorIndex(12, plain);
    EXPECT_EQ(FWFileManager::finderColorForPath(plain), (FinderLabelColor{0.0083, 0.54, 1.0}));
    // Setting a label on a missing file does nothing and must not create the file.
    FWFileManager::setFinderColorIndex(12, path("missing.fcp"));
    EXPECT_FALSE(exists(path("missing.fcp")));
    EXPECT_EQ(FWFileManager::finderColorIndexForPath(path("missing.fcp")), 0);
}

TEST_F(FWFileManagerAttributesTest, LockFlagsOnFilesOfAFolderButNeverOnFolders)
{
    const std::string file = makeFile("Cut/a.fcp");
    const std::string nested = makeFile("Cut/Sub/b.fcp");
    FWFileManager::lockFile(file);
    // The result of locking is read back from the file, since this is where a refused flag shows.
    if (!FWFileManager::isFileLocked(file))
        GTEST_SKIP() << "this process may not set the immutable flag";
    FWFileManager::unlockFile(file);
    EXPECT_FALSE(FWFileManager::isFileLocked(file));

    FWFileManager::lockFolder(path("Cut"));
    EXPECT_TRUE(FWFileManager::isFileLocked(file));
    EXPECT_TRUE(FWFileManager::isFileLocked(nested));
    // Folders stay unflagged because an immutable folder refuses changes to its entries; removing
    // the nested file below would then fail.
    EXPECT_FALSE(FWFileManager::isFileLocked(path("Cut/Sub")));
    // A locked file is unlocked before it is removed.
    EXPECT_TRUE(FWFileManager::removeFile(nested));
    // The flags have to come off before the test ends, or the remaining file could not be deleted
    // with the temporary folder.
    FWFileManager::unlockFolder(path("Cut"));
    EXPECT_FALSE(FWFileManager::isFileLocked(file));
}

TEST_F(FWFileManagerAttributesTest, QueriesTellLinksPackagesAndFoldersApart)
{
    const std::string folder = makeFolder("Folder");
    const std::string app = makeFolder("Tool.app/Contents");
    fs::create_symlink(folder, path("link"));
    fs::create_symlink(path("gone"), path("dangling"));
    // The directory query follows links while the link query looks at the link itself, so a link
    // to a folder answers yes to both. A dangling link does not exist for the first kind of query
    // but is still a link.
    EXPECT_TRUE(FWFileManager::isDirectoryAtPath(path("link")));
    EXPECT_TRUE(FWFileManager::isSymbolicLinkAtPath(path("link")));
    EXPECT_FALSE(FWFileManager::isSymbolicLinkAtPath(folder));
    EXPECT_FALSE(FWFileManager::fileExistsAtPath(path("dangling")));
    EXPECT_TRUE(FWFileManager::isSymbolicLinkAtPath(path("dangling")));
    // A package is a directory as well, so code that handles the two differently has to ask for
    // the package first.
    EXPECT_TRUE(FWFileManager::isPackageAtPath(path("Tool.app")));
    EXPECT_TRUE(FWFileManager::isDirectoryAtPath(path("Tool.app")));
    EXPECT_FALSE(FWFileManager::isPackageAtPath(folder));
}
