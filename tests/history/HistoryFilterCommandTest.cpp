/*
 * Checks that --filter and --search make the tool show what the version window would. The fixture
 * runs the tool once to fill the cache and lists the versions from it inside the test process.
 * windowShows() then applies the same library functions for filters and search to that list, and
 * the result, turned into JSON or text, must equal the tool's output to the byte. The remaining
 * tests cover hidden lines, searches without a match, usage errors and the help text.
 */
#include "FadeHistory.h"
#include "TempHome.h"
#include "TestPaths.h"
#include "ToolRun.h"
#include "VersionListText.h"
#include "history/ChangeLineFilter.h"
#include "history/VersionFolderListing.h"
#include "history/VersionList.h"
#include "history/VersionOutline.h"
#include "history/VersionSearch.h"
#include "history/ChangelistCacheFile.h"
#include "platform/plist/PlistJson.h"
#include "platform/plist/PropertyList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace reelkeep;
namespace fs = std::filesystem;

namespace {

ToolResult runHistory(std::vector<std::string> arguments)
{
    return runTool(testpaths::toolsDir() / "reelkeep-history", std::move(arguments));
}

// Has to match the tool's --json output exactly, including the single line feed at the end. An
// empty list gives an empty array.
std::string json(const std::vector<VersionRecord>& records)
{
    platform::PlistArray array;
    for (const VersionRecord& record : records)
        array.emplace_back(record.toPlist());
    return platform::jsonFromPlist(array) + "\n";
}

// Counts change lines over all the versions, not the versions themselves, because a filter can
// empty a version and still leave it in the list.
std::size_t lineCount(const std::vector<VersionRecord>& records)
{
    std::size_t lines = 0;
    for (const VersionRecord& record : records)
        lines += record.changelist.size();
    return lines;
}

// Three versions from real exports, with filter, clip, sequence and keyframe lines, and one
// without XML. The first run writes the cache that the window would list the versions from.
class HistoryFilterCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const fs::path samples = testpaths::xmemlSamplesDir();
        REQUIRE_SAMPLE(samples);
        m_folder = m_home.path() / "Versions" / "Fade.fcp";
        writeFadeHistory(samples, m_folder);
        // Must run before the cache is read below. A fatal failure in SetUp keeps the test body
        // from running, so the tests can count on four versions.
        const ToolResult first = runHistory({m_folder.string()});
        ASSERT_EQ(first.status, 0) << first.errors;
        const fs::path cacheFile = reelkeep::ChangelistCacheFile::pathForProject(m_folder.string()).value();
        const auto cache = platform::PropertyList::readFile(cacheFile);
        ASSERT_TRUE(cache && cache->isDictionary());
        m_versions = versionListForFolder(versionFolderListing(m_folder, true), *cache->asDictionary()).versions;
        ASSERT_EQ(m_versions.size(), 4u);
    }

    // What the version window's outline shows with those filters on and that search text typed.
    std::vector<VersionRecord> windowShows(const std::vector<std::string>& filterKeys,
                                           const std::optional<std::string>& search) const
    {
        // A filter is on when its key is set to 1, and a filter that is on hides the lines of its
        // kind. Keys that aren't named stay out of the dictionary.
        platform::PlistDictionary settings;
        for (const std::string& key : filterKeys)
            settings[key] = 1;
        // Without a search text no search is made, which differs from a search that finds nothing.
        // The found versions go through the filters afterwards.
        const auto found = search ? versionSearchArray(m_versions, *search) : std::nullopt;
        return shownVersions(m_versions, found, ChangeLineFilter::fromSettings(settings));
    }

    TempHome m_home;
    fs::path m_folder;
    std::vector<VersionRecord> m_versions;
};

} // namespace

TEST_F(HistoryFilterCommandTest, ShowsTheSameVersionsAndLinesAsTheWindow)
{
    struct Row {
        std::vector<std::string> arguments;
        std::vector<std::string> filterKeys;
        std::optional<std::string> search;
    };
    // Covers the ways to write filters: a separate value, a value after "=", a comma list, and a
    // repeated option, whose keys add up and don't replace each other. One row combines a search
    // with a filter, and the last search matches nothing.
    const Row rows[] = {
        {{"--filter", "filterFilters"}, {"filterFilters"}, std::nullopt},
        {{"--filter", "filterClips"}, {"filterClips"}, std::nullopt},
        {{"--filter=filterSequences,filterClips"}, {"filterSequences", "filterClips"}, std::nullopt},
        {{"--filter", "filterSequences", "--filter", "filterFilters"}, {"filterSequences", "filterFilters"}, {}},
        {{"--search", "AUDIO levels"}, {}, "AUDIO levels"},
        {{"--search", "removed"}, {}, "removed"},
        {{"--search", "level", "--filter", "filterClips"}, {"filterClips"}, "level"},
        {{"--search", "no such change"}, {}, "no such change"},
    };
    const std::size_t allLines = lineCount(m_versions);
    for (const Row& row : rows) {
        std::vector<std::string> arguments = row.arguments;
        // Goes to the front, which moves the row's own first option to arguments[1], the one the
        // failure messages print.
        arguments.insert(arguments.begin(), "--json");
        arguments.push_back(m_folder.string());
        const ToolResult result = runHistory(arguments);
        const std::vector<VersionRecord> expected = windowShows(row.filterKeys, row.search);
        ASSERT_EQ(result.status, 0) << result.errors;
        EXPECT_EQ(result.output, json(expected)) << arguments[1];
        // Each row hides something, so that agreeing says more than printing everything.
        EXPECT_LT(lineCount(expected), allLines) << arguments[1];
    }

    // The rows above compare JSON; this run checks that the text form hides the same lines.
    const ToolResult text = runHistory({"--search", "level", "--filter", "filterClips", m_folder.string()});
    EXPECT_EQ(text.output, versionListText(windowShows({"filterClips"}, "level")));
}

TEST_F(HistoryFilterCommandTest, AVersionWithEveryLineHiddenStillShows)
{
    const ToolResult result = runHistory({"--filter", "filterFilters,filterClips,filterSequences", m_folder.string()});
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.output, versionListText(windowShows({"filterFilters", "filterClips", "filterSequences"}, {})));
    // Every line of version 3 names its filter: the version is listed without lines.
    EXPECT_NE(result.output.find("Fade.00003.xml\nVersion 00002"), std::string::npos) << result.output;
}

// An empty result counts as success, with a sentence that repeats the search text in place of the
// list.
TEST_F(HistoryFilterCommandTest, ASearchWithoutMatchSaysSo)
{
    const ToolResult result = runHistory({"--search", "no such change", m_folder.string()});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, "No change line contains \"no such change\"\n");
}

TEST_F(HistoryFilterCommandTest, UnknownFiltersAndAnEmptySearchAreUsageErrors)
{
    struct Row {
        std::vector<std::string> arguments;
        const char* problem;
    };
    // Keys must match exactly, upper and lower case included. The comma at the end of
    // "filterClips," leaves an empty second key, which is refused as ''.
    const Row rows[] = {
        {{"--filter", "filterClip"}, "reelkeep-history: unknown filter 'filterClip'; see --help for the filter keys\n"},
        {{"--filter", "filterClips,"}, "reelkeep-history: unknown filter ''; see --help for the filter keys\n"},
        {{"--filter", "FILTERCLIPS"},
         "reelkeep-history: unknown filter 'FILTERCLIPS'; see --help for the filter keys\n"},
        {{"--search", ""}, "reelkeep-history: the search text is empty\n"},
        {{"--search"}, "reelkeep-history: option '--search' needs a value (TEXT)\n"},
    };
    for (const Row& row : rows) {
        std::vector<std::string> arguments = row.arguments;
        // The row with a bare --search gets no folder, because the option would take the folder's
        // path as its text and the missing value would go unnoticed.
        if (arguments.size() > 1)
            arguments.push_back(m_folder.string());
        const ToolResult result = runHistory(arguments);
        EXPECT_EQ(result.status, 2) << row.problem;
        EXPECT_EQ(result.output, "");
        // Only the start is compared, so the test doesn't depend on what is printed after the
        // problem.
        EXPECT_TRUE(result.errors.starts_with(row.problem)) << result.errors;
    }
}

TEST_F(HistoryFilterCommandTest, HelpNamesEveryFilterKey)
{
    const ToolResult help = runHistory({"--help"});
    ASSERT_EQ(help.status, 0);
    // Goes through the library's own list of filters, so a newly added kind fails here until the
    // help text names its key.
    for (const ChangeLineFilterKind& kind : changeLineFilterKinds())
        EXPECT_NE(help.output.find(kind.key), std::string::npos) << kind.key;
}
