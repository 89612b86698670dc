/*
 * Checks how the changelist cache is mended in memory when one version's record is taken out. Each
 * case holds a cache, the record to remove and the cache expected afterwards; one loop runs them
 * all through removeRecordFromCache. The cases cover a removed base, lines passed on to the next
 * record and the situations in which nothing is passed on.
 */
#include "retention/CacheRepair.h"

#include <gtest/gtest.h>

using namespace reelkeep;
using platform::PlistArray;
using platform::PlistDictionary;
using platform::PlistValue;

namespace {

// Each record also has a version field that the repair has no reason to touch, so comparing whole
// caches reveals a change made outside the changelist.
PlistValue record(const char* type, std::vector<std::string> lines)
{
    PlistArray changelist(lines.begin(), lines.end());
    return PlistDictionary{{"type", type}, {"changelist", changelist}, {"version", "00000"}};
}

// Five XML records F1 .. F5 each saying what changed in it, plus the program version stamp.
PlistDictionary fiveVersions()
{
    PlistDictionary cache{{"version", "1.0.0"}};
    for (int i = 1; i <= 5; ++i)
        cache["F" + std::to_string(i) + ".xml"] = record("xml", {"change " + std::to_string(i)});
    return cache;
}

} // namespace

TEST(CacheRepairTest, RemovedRecordsRepairTheHistory)
{
    struct Case {
        const char* name;
        PlistDictionary cache;
        const char* removed;
        // Still contains the removed record, which lets many cases reuse their starting cache as
        // the expectation; the loop below erases it before comparing.
        PlistDictionary expected; // besides the removed record gone
    };
    std::vector<Case> cases;
    {
        PlistDictionary cache{{"version", "1.0.0"},
                              {"F1.xml", record("xml", {"(Base version)"})},
                              {"F2.xml", record("xml", {"change 2"})},
                              {"F3.xml", record("xml", {"change 3"})}};
        PlistDictionary expected = cache;
        // The base marker replaces "change 2" and is not added to it, because a base has nothing
        // earlier to differ from.
        expected["F2.xml"] = record("xml", {"(Base version)"});
        cases.push_back({"the first goes: the next is the base", cache, "F1.xml", expected});
    }
    {
        PlistDictionary expected = fiveVersions();
        // The order matters: the record keeps its own line first and the inherited one follows.
        expected["F3.xml"] = record("xml", {"change 3", "change 2"});
        cases.push_back({"the next inherits the removed lines", fiveVersions(), "F2.xml", expected});
    }
    // These two texts say that nothing happened, so F3 must not inherit them.
    for (const char* nothing : {"No change", "No notable changes"}) {
        PlistDictionary cache = fiveVersions();
        cache["F2.xml"] = record("xml", {nothing});
        cases.push_back({nothing, cache, "F2.xml", cache});
    }
    // F4 is the fourth of five. Its "change 4" is dropped and F5 keeps only its own line.
    cases.push_back({"one of the last two", fiveVersions(), "F4.xml", fiveVersions()});
    {
        PlistDictionary cache = fiveVersions();
        cache["F2.xml"] = record("fcp", {"change 2"});
        cases.push_back({"project-file records carry nothing", cache, "F2.xml", cache});
    }
    {
        // The stamp is not a version: F2 is the second of three, one of the last two.
        PlistDictionary cache{{"version", "1.0.0"},
                              {"F1.xml", record("xml", {"(Base version)"})},
                              {"F2.xml", record("xml", {"change 2"})},
                              {"F3.xml", record("xml", {"change 3"})}};
        cases.push_back({"the stamp is not counted", cache, "F2.xml", cache});
    }
    {
        PlistDictionary cache = fiveVersions();
        // The next record has no changelist at all, so one is created to hold "change 2". Its type
        // is fcp, which shows that only the removed record has to be XML.
        cache["F3.xml"] = PlistDictionary{{"type", "fcp"}};
        PlistDictionary expected = cache;
        expected["F3.xml"] = PlistDictionary{{"type", "fcp"}, {"changelist", PlistArray{"change 2"}}};
        cases.push_back({"a next record without lines starts empty", cache, "F2.xml", expected});
    }
    {
        PlistDictionary cache = fiveVersions();
        // A number where text belongs is not passed on, but the damaged record itself is still
        // removed.
        cache["F2.xml"] = PlistDictionary{{"type", "xml"}, {"changelist", PlistArray{PlistValue(3)}}};
        cases.push_back({"lines that are not text", cache, "F2.xml", cache});
    }

    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // True means that the record was found and removed, even where no lines were passed on.
        // The removal changes c.cache in place.
        EXPECT_TRUE(removeRecordFromCache(c.cache, c.removed));
        c.expected.erase(c.removed);
        EXPECT_EQ(c.cache, c.expected);
    }
}

TEST(CacheRepairTest, AFileWithoutARecordLeavesTheCacheAsItWas)
{
    PlistDictionary cache = fiveVersions();
    EXPECT_FALSE(removeRecordFromCache(cache, "F9.xml"));
    EXPECT_EQ(cache, fiveVersions());
    // This key exists but holds the program's version text and not a record, so it is refused and
    // the stamp stays.
    EXPECT_FALSE(removeRecordFromCache(cache, "version"));
    EXPECT_EQ(cache, fiveVersions());
}
