/*
 * A small fixed list of three versions is searched and filtered in memory, so each expected result
 * can be read off the lines in the list. The search comes first and keeps matching lines only; the
 * filters then hide lines from what it found. The session tests add the tickets by which a newer
 * search makes an older one's results void, and the log line written for each search that begins.
 */
#include "TempHome.h"
#include "history/ChangeLineFilter.h"
#include "history/VersionOutline.h"
#include "history/VersionSearch.h"
#include "support/FWLog.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace reelkeep;
using Strings = std::vector<std::string>;

namespace {

// The version also goes into the path: "00003" gives /Versions/Film.fcp/Film.00003.xml. Texts such
// as "Film" and "MB" thus occur in every record outside its change lines, which the table below
// relies on.
VersionRecord record(const std::string& version, Strings lines)
{
    VersionRecord record;
    record.version = version;
    record.changelist = std::move(lines);
    record.date = platform::PlistDate(std::chrono::seconds(1273669402));
    record.size = "1.2 MB";
    record.file = "/Versions/Film.fcp/Film." + version + ".xml";
    record.type = "xml";
    return record;
}

// Newest first, as the version list holds them.
const std::vector<VersionRecord> kVersions = {
    record("00003", {"In Point of clip Interview removed", "Marker Cue 1 added", "New subclip added: INTERVIEW b"}),
    record("00002", {"Sequence codec changed to H.264"}),
    record("00001", {"(Base version)"}),
};

Strings versionsOf(const std::vector<VersionRecord>& records)
{
    Strings versions;
    for (const VersionRecord& found : records)
        versions.push_back(found.version);
    return versions;
}

TEST(VersionSearch, KeepsTheMatchingLinesOfTheVersionsThatHaveThem)
{
    const auto results = versionSearchArray(kVersions, "interview");
    ASSERT_TRUE(results);
    ASSERT_EQ(results->size(), 1u);
    // Starting from a copy and replacing only the lines makes the comparison cover the remaining
    // fields too. The marker line goes, and the line with INTERVIEW in capitals stays because case
    // is ignored.
    VersionRecord expected = kVersions[0];
    expected.changelist = {"In Point of clip Interview removed", "New subclip added: INTERVIEW b"};
    EXPECT_EQ(results->front(), expected); // every other key copied unchanged
}

TEST(VersionSearch, Table)
{
    struct Row {
        const char* text;
        Strings versions;
    };
    // The letter "e" occurs in a line of each version, so its row also shows that the results keep
    // the order of the list, newest first.
    const Row rows[] = {
        {"CODEC", {"00002"}},
        {"e", {"00003", "00002", "00001"}},
        // Titles, numbers, sizes and paths are not searched.
        {"Film", {}},
        {"00003", {}},
        {"MB", {}},
        // The text is taken as it stands, never as predicate syntax.
        {"' OR SELF contains 'e", {}},
        {"(Base", {"00001"}},
        {"no such change", {}},
    };
    for (const Row& row : rows) {
        const auto results = versionSearchArray(kVersions, row.text);
        ASSERT_TRUE(results) << row.text;
        EXPECT_EQ(versionsOf(*results), row.versions) << row.text;
    }
}

TEST(VersionSearch, StopsWhenAskedBetweenVersions)
{
    int asked = 0;
    // The callback asks to stop on its second call. All three versions contain an "e", yet the
    // result is nullopt and not a partial list, and the count of 2 shows that nothing was asked
    // after the stop.
    EXPECT_EQ(versionSearchArray(kVersions, "e", [&] { return ++asked == 2; }), std::nullopt);
    EXPECT_EQ(asked, 2);
}

// beginSearch() writes to the log, so a log is opened before each test that uses a session.
class VersionSearchSessionTest : public ::testing::Test {
protected:
    void SetUp() override { FWLog::createNewLog(std::string("SearchTest")); }

    TempHome m_home;
    VersionSearch m_search;
};

TEST_F(VersionSearchSessionTest, OnlyTheNewestSearchMayShowItsResults)
{
    // Taking a ticket makes the one before it out of date at once, before the new search has even
    // begun.
    const VersionSearch::Ticket first = m_search.start();
    EXPECT_TRUE(m_search.isCurrent(first));
    const VersionSearch::Ticket second = m_search.start();
    EXPECT_FALSE(m_search.isCurrent(first));
    // The earlier search, still running when the user typed on, gives nothing to show.
    EXPECT_EQ(m_search.beginSearch(first, "marker", kVersions), std::nullopt);
    const auto results = m_search.beginSearch(second, "marker", kVersions);
    ASSERT_TRUE(results);
    EXPECT_EQ(versionsOf(*results), Strings{"00003"});

    m_search.end();
    EXPECT_FALSE(m_search.isCurrent(second));

    // The log has to be finished before it is read back, so that both lines are in the file.
    FWLog::finishWriting();
    std::ifstream in(FWLog::sharedController().currentLogPath());
    int logged = 0;
    // The comparison adds 1 for each matching line. The outdated search counts as well, since it
    // is logged although it gives no results, hence 2.
    for (std::string line; std::getline(in, line);)
        logged += line.ends_with(" - Beginning search for 'marker'");
    EXPECT_EQ(logged, 2);
}

TEST(VersionOutline, FiltersActOnWhatTheSearchFound)
{
    const ChangeLineFilter clips = ChangeLineFilter::fromSettings({{"filterClips", 1}});
    const auto found = versionSearchArray(kVersions, "interview");

    // The search leaves two lines of version 00003. The clip filter then hides "In Point of clip
    // Interview removed", while the line about the subclip stays.
    const std::vector<VersionRecord> shown = shownVersions(kVersions, found, clips);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].changelist, Strings{"New subclip added: INTERVIEW b"});

    // Without a search every version shows, even one whose lines are all hidden.
    const ChangeLineFilter sequences = ChangeLineFilter::fromSettings({{"filterSequences", 1}});
    // The only line of 00002 is about a sequence, so that version remains with an empty list, and
    // the lines of 00003 are untouched.
    const std::vector<VersionRecord> all = shownVersions(kVersions, std::nullopt, sequences);
    EXPECT_EQ(versionsOf(all), (Strings{"00003", "00002", "00001"}));
    EXPECT_EQ(all[1].changelist, Strings{});
    EXPECT_EQ(all[0].changelist, kVersions[0].changelist);

    // An active search without a match shows nothing.
    EXPECT_TRUE(shownVersions(kVersions, std::vector<VersionRecord>{}, sequences).empty());
}

} // namespace
