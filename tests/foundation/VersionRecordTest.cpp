/*
 * Checks how a VersionRecord turns into a property list dictionary and back. toPlist must give
 * exactly the keys and types of the cache file, and fromPlist must accept whatever toPlist writes
 * as well as dictionaries with gaps.
 */
#include "foundation/VersionRecord.h"

#include <gtest/gtest.h>

#include <chrono>

using platform::PlistArray;
using platform::PlistDictionary;
using platform::PlistValue;
using reelkeep::VersionRecord;

namespace {

const platform::PlistDate kSaved{std::chrono::seconds(1273665802)};

// Gives the same record each time except for noProcess, so any difference between two results
// comes from that flag.
VersionRecord filmVersion(bool noProcess)
{
    return {.changelist = {"Marker Intro added"},
            .version = "00002",
            .date = kSaved,
            .size = "1.00 KB",
            .file = "/Versions/Film.fcp/Film.00002.xml",
            .type = "xml",
            .noProcess = noProcess};
}

} // namespace

// The dictionary is the cache file's form: the same keys and types the cache always held.
TEST(VersionRecord, isStoredInTheCacheFileForm)
{
    const PlistDictionary expected{
        {"changelist", PlistArray{"Marker Intro added"}}, {"version", "00002"}, {"date", kSaved}, {"size", "1.00 KB"},
        {"file", "/Versions/Film.fcp/Film.00002.xml"},    {"type", "xml"},
    };
    // A false noProcess is left out of the dictionary altogether; only true adds the key.
    EXPECT_EQ(filmVersion(false).toPlist(), expected);

    PlistDictionary tooLarge = expected;
    tooLarge["noProcess"] = true;
    EXPECT_EQ(filmVersion(true).toPlist(), tooLarge);
}

TEST(VersionRecord, readsBackWhatItStores)
{
    for (const bool noProcess : {false, true})
        EXPECT_EQ(VersionRecord::fromPlist(PlistValue(filmVersion(noProcess).toPlist())), filmVersion(noProcess));
}

// A record from an older or damaged cache still lists; only a value that is no record is refused.
TEST(VersionRecord, missingOrMistypedKeysReadAsEmpty)
{
    // Here changelist and date have the wrong type and type is missing, so they read as empty and
    // isXML() is false, while the version beside them is kept.
    const auto partial = VersionRecord::fromPlist(PlistValue(
        PlistDictionary{{"changelist", "not a list"}, {"version", "00003"}, {"date", "yesterday"}, {"noProcess", 0}}));
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->version, "00003");
    EXPECT_TRUE(partial->changelist.empty());
    EXPECT_EQ(partial->date, platform::PlistDate{});
    EXPECT_FALSE(partial->noProcess);
    EXPECT_FALSE(partial->isXML());

    EXPECT_EQ(VersionRecord::fromPlist(PlistValue("Film.00003.xml")), std::nullopt);
}
