/*
 * Checks how file names and paths are made: free names, cleaned names, wildcard expansion and
 * mirrored folders. The tests plant files in a temporary home and compare the resulting text, and
 * for mirrored folders also what was created on disk.
 */
#include "support/FWFileManager.h"

#include "PrivilegeFixture.h"

#include <algorithm>

namespace fs = std::filesystem;
using reelkeep::FWFileManager;

namespace {

class FWFileManagerNamesTest : public PrivilegeFixture {};

} // namespace

TEST_F(FWFileManagerNamesTest, UniqueFilenameCountsUpFromTwo)
{
    EXPECT_EQ(FWFileManager::uniqueFilename(path("x/notes")), path("x/notes"));
    makeFile("x/notes");
    makeFile("x/notes 2");
    // "notes 2" is taken too, so counting goes on to 3.
    EXPECT_EQ(FWFileManager::uniqueFilename(path("x/notes")), path("x/notes 3"));
    makeFile("x/a.fcp");
    // The number goes before the extension. A name that merely starts with a dot, like .Trash
    // below, has no extension and gets the number at its end.
    EXPECT_EQ(FWFileManager::uniqueFilename(path("x/a.fcp")), path("x/a 2.fcp"));
    makeFolder("x/.Trash");
    EXPECT_EQ(FWFileManager::uniqueFilename(path("x/.Trash")), path("x/.Trash 2"));
}

TEST_F(FWFileManagerNamesTest, ValidateFilenameDropsOneLeadingDotBlanksAndSeparators)
{
    // The leading dot is looked for before blanks are trimmed: " .x" starts with a blank, so its
    // dot stays. The bytes C2 A0 are a no-break space in UTF-8 and are trimmed like other blanks.
    const std::vector<std::pair<std::string, std::string>> names = {
        {".", ""},     {".hidden", "hidden"}, {"..x", ".x"},          {"a/b:c ", "abc"},
        {" .x", ".x"}, {"\t Cut \n", "Cut"},  {"Cut\xC2\xA0", "Cut"}, {"Été 2010", "Été 2010"},
    };
    for (const auto& [name, valid] : names)
        EXPECT_EQ(FWFileManager::validateFilename(name), valid) << name;
}

TEST_F(FWFileManagerNamesTest, WildcardsExpandComponentByComponent)
{
    makeFile("Logs/a.log");
    makeFile("Logs/b.log");
    makeFile("Logs/c.txt");
    makeFolder("Logs/old.log");
    makeFile("Logs/x1/Reelkeep.1.log");
    makeFile("Logs/x2/Reelkeep.2.log");
    makeFile("Logs/x2/Other.1.log");
    const std::string home = m_home.path().string();

    // Folders match as well as files, hence old.log in the result.
    EXPECT_EQ(FWFileManager::filesMatchingWildcardPath(home + "/Logs/*.log"),
              (std::vector<std::string>{home + "/Logs/a.log", home + "/Logs/b.log", home + "/Logs/old.log"}));
    // A relative pattern starts at the given folder. The "?" stands for one character here because
    // its component also has a "*".
    EXPECT_EQ(FWFileManager::filesMatchingWildcardPath("Logs/x*/Reelkeep.?.l*", home),
              (std::vector<std::string>{home + "/Logs/x1/Reelkeep.1.log", home + "/Logs/x2/Reelkeep.2.log"}));
    EXPECT_TRUE(FWFileManager::filesMatchingWildcardPath("Logs/*.none", home).empty());
    EXPECT_TRUE(FWFileManager::filesMatchingWildcardPath("Missing/*.log", home).empty());

    // Only a component with "*" is matched; without any "*" nothing is looked up at all.
    EXPECT_TRUE(FWFileManager::filesMatchingWildcardPath("Logs/x?/*.log", home).empty());
    EXPECT_EQ(FWFileManager::filesMatchingWildcardPath("/nowhere/x.log"), std::vector<std::string>{"/nowhere/x.log"});
    EXPECT_EQ(FWFileManager::filesMatchingWildcardPath("nowhere/x.log", home),
              std::vector<std::string>{home + "/nowhere/x.log"});

    EXPECT_EQ(FWFileManager::decodeWildcardPath("Logs/*.txt", home), home + "/Logs/c.txt");
    // With no match the pattern itself comes back, joined to the folder, so a caller can receive a
    // path that still has a "*" in it.
    EXPECT_EQ(FWFileManager::decodeWildcardPath("Logs/*.none", home), home + "/Logs/*.none");
}

TEST_F(FWFileManagerNamesTest, DirectoryStructureMirrorsTheWholeSourcePath)
{
    const std::string backup = makeFolder("Backup");
    const std::string project = makeFile("Projects/Cut.fcp");
    // The absolute source path is appended to the backup folder. For a file, the mirrored part
    // ends at the folder that holds it.
    const std::string expected = backup + path("Projects");
    EXPECT_EQ(FWFileManager::createDirectoryStructure(project, backup), expected);
    EXPECT_TRUE(fs::is_directory(expected));

    const std::string folder = makeFolder("Projects/Media");
    // A plain folder is mirrored itself, not just its parent.
    EXPECT_EQ(FWFileManager::createDirectoryStructure(folder, backup), backup + folder);
    const std::string package = makeFolder("Projects/Cut.app");
    // A package is treated like a file, so the result stops at its parent folder.
    EXPECT_EQ(FWFileManager::createDirectoryStructure(package, backup), expected);
}
