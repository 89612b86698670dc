/*
 * Checks how a changelist cache is mended once versions are gone, on property-list dictionaries
 * held in memory. An XML record describes the change since the XML before it, so removing a
 * version makes the next record untrue: it is dropped, or rewritten as the base if no older XML is
 * left. removeRecordFromCache takes out one named record, while forgetVersionsRemovedOutside works
 * out what is gone from the names still there. Results are compared as whole dictionaries, so a
 * change to an unrelated record fails as well.
 */
#include "history/ChangelistCacheRepair.h"

#include <gtest/gtest.h>

using namespace reelkeep;
using platform::PlistArray;
using platform::PlistDictionary;
using platform::PlistValue;
using Names = std::vector<std::string>;

namespace {

PlistValue record(const char* type, const std::string& line)
{
    return PlistDictionary{{"type", type}, {"changelist", PlistArray{PlistValue(line)}}, {"version", "00000"}};
}

// The zeros are fixed, so the number must have one digit: 5 gives "S.00005.xml", but 10 would give
// six digits.
std::string fileName(const std::string& stem, int number, const char* extension)
{
    return stem + ".0000" + std::to_string(number) + extension;
}

// A cache as the program writes it: both files of versions 1 to 5, each XML record saying what it
// was compared with, beside the program-version and comparison stamps.
PlistDictionary fiveVersions(const std::string& stem)
{
    PlistDictionary cache{{"version", "1.0.0"}, {"comparison", "aligned"}};
    for (int i = 1; i <= 5; ++i) {
        cache[fileName(stem, i, ".fcp")] = record("fcp", "project file");
        // Version 4 says "since 3", so the text shows which record depended on a removed one.
        // Project records carry the same text throughout and depend on no neighbour.
        cache[fileName(stem, i, ".xml")] = record("xml", i == 1 ? "(Base version)" : "since " + std::to_string(i - 1));
    }
    return cache;
}

} // namespace

// Names sorting before the stamps, between them and after them.
TEST(ChangelistCacheRepairTest, TheVersionAfterARemovedOneIsMadeAgainWhereverTheStampsSort)
{
    struct Case {
        const char* name;
        std::string removed;
        PlistDictionary expected; // of five versions named "S"
    };
    const auto five = [] { return fiveVersions("S"); };
    std::vector<Case> cases;
    {
        PlistDictionary expected = five();
        expected.erase("S.00001.xml");
        expected["S.00002.xml"] = record("xml", "(Base version)");
        cases.push_back({"the oldest: the next is the base", "S.00001.xml", expected});
    }
    {
        // Record 4 said "since 3" and goes too, while record 5, "since 4", still holds because the
        // version 4 file itself remains.
        PlistDictionary expected = five();
        expected.erase("S.00003.xml");
        expected.erase("S.00004.xml"); // compared with version 2 at the next refresh
        cases.push_back({"a middle one", "S.00003.xml", expected});
    }
    {
        PlistDictionary expected = five();
        expected.erase("S.00004.xml");
        expected.erase("S.00005.xml");
        cases.push_back({"the last but one", "S.00004.xml", expected});
    }
    {
        PlistDictionary expected = five();
        expected.erase("S.00005.xml");
        cases.push_back({"the newest", "S.00005.xml", expected});
    }
    {
        // No XML record is compared with a project file, so its own entry is all that goes.
        PlistDictionary expected = five();
        expected.erase("S.00003.fcp");
        cases.push_back({"a project file", "S.00003.fcp", expected});
    }

    // In byte order G sorts before "comparison", i between it and "version", and z after both, so
    // a search for the next version that trips over a stamp would show up.
    for (const std::string stem : {"Garage", "interview", "zoo"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(stem + ": " + c.name);
            // Turns "S.00002.xml" into "zoo.00002.xml" by swapping the leading S; the stamps lack
            // the "S." prefix and keep their keys.
            const auto renamed = [&](const PlistDictionary& dictionary) {
                PlistDictionary result;
                for (const auto& [key, value] : dictionary)
                    result[key.starts_with("S.") ? stem + key.substr(1) : key] = value;
                return result;
            };
            PlistDictionary cache = fiveVersions(stem);
            EXPECT_TRUE(removeRecordFromCache(cache, stem + c.removed.substr(1)));
            EXPECT_EQ(cache, renamed(c.expected));
        }
    }
}

// An older project file does not count as something to compare with: F.00001.fcp stays, yet
// F.00003.xml becomes the base because no older XML is left.
TEST(ChangelistCacheRepairTest, TheFirstXmlAfterProjectFilesOnlyBecomesTheBase)
{
    PlistDictionary cache{{"version", "1.0.0"},
                          {"F.00001.fcp", record("fcp", "XML copy 00001 not generated")},
                          {"F.00002.xml", record("xml", "(Base version)")},
                          {"F.00003.xml", record("xml", "since 2")}};
    EXPECT_TRUE(removeRecordFromCache(cache, "F.00002.xml"));
    const PlistDictionary expected{{"version", "1.0.0"},
                                   {"F.00001.fcp", record("fcp", "XML copy 00001 not generated")},
                                   {"F.00003.xml", record("xml", "(Base version)")}};
    EXPECT_EQ(cache, expected);
}

// The stamps are keys of the cache too, so erasing whatever key is given would remove them; the
// call must refuse and return false.
TEST(ChangelistCacheRepairTest, AFileWithoutARecordAndTheStampsLeaveTheCacheAsItWas)
{
    for (const char* name : {"F.00009.xml", "version", "comparison"}) {
        SCOPED_TRACE(name);
        PlistDictionary cache = fiveVersions("F");
        EXPECT_FALSE(removeRecordFromCache(cache, name));
        EXPECT_EQ(cache, fiveVersions("F"));
    }
}

TEST(ChangelistCacheRepairTest, VersionsRemovedOutsideTheProgramAreRepairedAsOne)
{
    struct Case {
        const char* name;
        Names gone;
        Names dropped;        // besides the gone ones
        const char* madeBase; // or null
    };
    // In "two apart" records 3 and 5 said "since 2" and "since 4", so both fall with their bases.
    // In "the two oldest" record 3 becomes the base and record 4, "since 3", stays true.
    const std::vector<Case> cases = {
        {"two in a row", {"F.00002.xml", "F.00003.xml"}, {"F.00004.xml"}, nullptr},
        {"two apart", {"F.00002.xml", "F.00004.xml"}, {"F.00003.xml", "F.00005.xml"}, nullptr},
        {"the two oldest", {"F.00001.xml", "F.00002.xml"}, {}, "F.00003.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlistDictionary cache = fiveVersions("F");
        Names names;
        // The stamps are strings, not dictionaries, so this skips them and collects the file names
        // a folder listing would still give.
        for (const auto& [key, value] : cache)
            if (value.isDictionary() && std::find(c.gone.begin(), c.gone.end(), key) == c.gone.end())
                names.push_back(key);
        PlistDictionary expected = cache;
        for (const Names* erased : {&c.gone, &c.dropped})
            for (const std::string& key : *erased)
                expected.erase(key);
        if (c.madeBase)
            expected[c.madeBase] = record("xml", "(Base version)");
        EXPECT_TRUE(forgetVersionsRemovedOutside(cache, names));
        EXPECT_EQ(cache, expected);
    }

    PlistDictionary cache = fiveVersions("F");
    EXPECT_FALSE(forgetVersionsRemovedOutside(cache, {})) << "a folder that could not be listed";
    Names all;
    for (const auto& [key, value] : cache)
        all.push_back(key);
    // Here the list also holds the two stamp names, which match no file; with no record missing
    // from it there is nothing to repair.
    EXPECT_FALSE(forgetVersionsRemovedOutside(cache, all));
    EXPECT_EQ(cache, fiveVersions("F"));
}
