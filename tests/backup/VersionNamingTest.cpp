/*
 * Pins down the rules that turn a project path into version file names, turn those names back into
 * numbers, and pick the number and folder for the next version. A base name and a number go in to
 * make a copy or export name, and the parsing tests read such names back. The XMLExportRule tests
 * cover the mapping from a stored setting to a size limit and a gap between exports. The folder
 * tests hold a TempHome, so the home they look at is a temporary one.
 */
#include "backup/VersionFileNames.h"
#include "backup/VersionFolder.h"
#include "backup/XMLExportRule.h"
#include "foundation/Settings.h"

#include "TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace reelkeep;

TEST(VersionNamingTest, NumbersAreZeroFilledToFiveDigits)
{
    // Five is a minimum width, not a maximum: 99999 fills it exactly and 123456 keeps its six
    // digits.
    const std::pair<int, const char*> cases[] = {
        {1, "00001"},    {7, "00007"},    {9, "00009"},     {10, "00010"},    {42, "00042"},
        {99, "00099"},   {100, "00100"},  {123, "00123"},   {999, "00999"},   {1000, "01000"},
        {1234, "01234"}, {9999, "09999"}, {10000, "10000"}, {99999, "99999"}, {123456, "123456"},
    };
    for (const auto& [number, padded] : cases)
        EXPECT_EQ(padNumber(number), padded) << number;
}

TEST(VersionNamingTest, BaseNameDropsTheExtensionAndOneMore)
{
    // Up to two extensions go: "Show.final.fcp" loses ".fcp" and then ".final", leaving "Show",
    // while "a.b.c.fcp" keeps "a.b". A name without an extension stays whole, and the copy gets a
    // lower-case ".fcp" even from "Café.FCP".
    EXPECT_EQ(projectCopyName(versionBaseName("/Users/dan/Interview.fcp"), 1), "Interview.00001.fcp");
    EXPECT_EQ(xmlExportName(versionBaseName("/Users/dan/Show.final.fcp"), 12), "Show.00012.xml");
    EXPECT_EQ(xmlExportName(versionBaseName("/Users/dan/a.b.c.fcp"), 3), "a.b.00003.xml");
    EXPECT_EQ(projectCopyName(versionBaseName("/Users/dan/Untitled"), 2), "Untitled.00002.fcp");
    EXPECT_EQ(projectCopyName(versionBaseName("/Users/dan/100% Café.FCP"), 2), "100% Café.00002.fcp");
}

TEST(VersionNamingTest, NumberOfAVersionFile)
{
    EXPECT_EQ(versionNumberOfFile("Interview.00012.xml"), 12);
    EXPECT_EQ(versionNumberOfFile("Interview.123456.fcp"), 123456);
    EXPECT_EQ(versionNumberOfFile("Show.final.00003.FCP"), 3);
    // Zero is the answer for a name that holds no version number, so real versions start at 1.
    EXPECT_EQ(versionNumberOfFile("notes.fcp"), 0);
    EXPECT_TRUE(isVersionFileName("Interview.00001.XML"));
    EXPECT_TRUE(isVersionFileName("Interview.00001.Fcp"));
    EXPECT_FALSE(isVersionFileName("Interview.00001.fcp.txt"));
    EXPECT_FALSE(isVersionFileName("xml"));
    // Each name breaks one condition: no number, fewer than five digits, a letter among the
    // digits, an empty base name, no base name at all.
    for (const char* stray : {"notes.xml", "Interview.1.xml", "Interview.0001a.fcp", ".00001.xml", "00001.fcp"})
        EXPECT_FALSE(isVersionFileName(stray)) << stray;
}

TEST(VersionNamingTest, NextNumberFollowsTheLastVersionFileInNameOrder)
{
    TempHome home;
    const std::filesystem::path folder = home.path() / "Versions/Interview.fcp";
    // A folder that does not exist yet counts as empty, so numbering starts at 1.
    EXPECT_EQ(nextVersionNumber(folder.string()), 1);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "note.txt") << "not a version";
    EXPECT_EQ(nextVersionNumber(folder.string()), 1);
    std::ofstream(folder / "zz-notes.xml") << "<notes/>"; // sorts last, yet is no version
    EXPECT_EQ(nextVersionNumber(folder.string()), 1);
    for (const char* name : {"Interview.00003.fcp", "Interview.00004.fcp", "Interview.00004.xml", "zz.txt"})
        std::ofstream(folder / name) << name;
    // Both files of version 4 exist, and ".xml" sorts after ".fcp", so the export is the newest
    // name. The next number is then 4 + 1 = 5; "zz.txt" sorts later but has the wrong extension.
    EXPECT_EQ(newestVersionFileName(folder.string()), "Interview.00004.xml");
    EXPECT_EQ(nextVersionNumber(folder.string()), 5);
}

TEST(VersionNamingTest, StorageRootComesFromTheSettingsOrTheDefault)
{
    TempHome home;
    EXPECT_EQ(defaultStoragePath(), (home.path() / "Library/Application Support/Fernwick/Reelkeep/Versions").string());
    EXPECT_EQ(storagePathFromSettings({}), defaultStoragePath());
    EXPECT_EQ(storagePathFromSettings({{"storagePath", "/Volumes/Media/Versions"}}), "/Volumes/Media/Versions");
    // The storage root is joined with the project's last path component alone, so the unexpanded
    // "~" does not matter here.
    EXPECT_EQ(versionFolderForProject("/Volumes/Media/Versions", "~/Edits/Interview.fcp"),
              "/Volumes/Media/Versions/Interview.fcp");
}

struct RuleRow {
    std::int64_t setting;
    bool disabled;
    float sizeLimit;
    int backupGap;
};

TEST(XMLExportRuleTest, EachSettingChoosesALimitAndAGap)
{
    // Limits are bytes: setting 1 is 1 MiB (1048576) and setting 7 is 30 MiB. Values outside 0 to
    // 7 give an enabled rule with no limit and no gap, so an unknown setting exports freely.
    const RuleRow rows[] = {
        {0, true, 0, 0},         {1, false, 1048576, 2},  {2, false, 3145728, 2},  {3, false, 5242880, 1},
        {4, false, 10485760, 1}, {5, false, 15728640, 0}, {6, false, 20971520, 0}, {7, false, 31457280, 0},
        {8, false, 0, 0},        {-1, false, 0, 0},       {99, false, 0, 0},
    };
    for (const RuleRow& row : rows) {
        const XMLExportRule rule = XMLExportRule::forSetting(row.setting);
        EXPECT_EQ(rule.disabled, row.disabled) << row.setting;
        EXPECT_EQ(rule.sizeLimit, row.sizeLimit) << row.setting;
        EXPECT_EQ(rule.backupGap, row.backupGap) << row.setting;
    }
}

TEST(XMLExportRuleTest, SizesAreComparedInSinglePrecision)
{
    // The limit is inclusive: a project of exactly 15728640 bytes meets it, one byte less does
    // not.
    EXPECT_TRUE(XMLExportRule::forSetting(5).sizeLimitMet(15728640));
    EXPECT_FALSE(XMLExportRule::forSetting(5).sizeLimitMet(15728639));
    // Above 2^24 bytes a float cannot tell neighbouring sizes apart.
    EXPECT_TRUE(XMLExportRule::forSetting(6).sizeLimitMet(20971519));
    // From 2^24 to 2^25 floats are 2 apart. 20971519 lies midway and rounds up to the limit
    // 20971520, while 20971517 rounds down to 20971516 and stays below it.
    EXPECT_FALSE(XMLExportRule::forSetting(6).sizeLimitMet(20971517));
    EXPECT_TRUE(XMLExportRule::forSetting(7).sizeLimitMet(31457279));
}

} // namespace
