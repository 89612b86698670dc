/*
 * Checks the --compare form of reelkeep-history, which prints the changes between two chosen
 * versions. The lines must equal what reelkeep-diff prints for the same two XML files, whether
 * they are worked out afresh or read back from the cache. Further tests look inside the cache,
 * where compared pairs have a section of their own beside the version records, and go through the
 * refused command lines. The fixture builds the folder anew for each test, so the first cached run
 * always starts without a cache.
 */
#include "TempHome.h"
#include "TestPaths.h"
#include "ToolRun.h"

#include "history/ChangelistCacheFile.h"
#include "history/PairComparison.h"
#include "platform/plist/PropertyList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

ToolResult runHistory(std::vector<std::string> arguments)
{
    return runTool(testpaths::toolsDir() / "reelkeep-history", std::move(arguments));
}

// Five versions from real exports; version 4 has only its project file.
class HistoryCompareTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const fs::path samples = testpaths::xmemlSamplesDir();
        REQUIRE_SAMPLE(samples);
        fs::create_directories(m_folder);
        // Indexed by version - 1. The null entry leaves version 4 without XML, which the refusal
        // cases need, and puts disabled.xml at version 5, so versions 1 and 5 come from different
        // exports.
        const char* exports[] = {"Fade inn.xml", "Fade ut.xml", "Fade inn og ut.xml", nullptr, "disabled.xml"};
        for (int version = 1; version <= 5; ++version) {
            std::ofstream(m_folder / ("Fade.0000" + std::to_string(version) + ".fcp")) << "project " << version;
            if (exports[version - 1])
                fs::copy_file(samples / exports[version - 1], xml(version));
        }
    }

    fs::path xml(int version) const { return m_folder / ("Fade.0000" + std::to_string(version) + ".xml"); }
    fs::path cacheFile() const { return reelkeep::ChangelistCacheFile::pathForProject(m_folder.string()).value(); }

    // A cache that is absent or can't be read comes back as an empty dictionary, so a test must
    // check for an expected key before it draws anything from equality.
    platform::PlistDictionary cache() const
    {
        return reelkeep::ChangelistCacheFile::read(cacheFile().string()).value_or(platform::PlistDictionary{});
    }

    TempHome m_home;
    // Initialized from m_home, so it must stay declared after it: members are set up in the order
    // of their declaration.
    fs::path m_folder = m_home.path() / "Versions" / "Fade.fcp";
};

} // namespace

TEST_F(HistoryCompareTest, TheLinesAreThoseOfReelkeepDiffOfTheTwoXMLFiles)
{
    // The pairs cover a gap between versions, the reverse direction, neighbours and a version
    // compared with itself.
    for (const auto& [older, newer] : {std::pair(1, 5), std::pair(5, 1), std::pair(2, 3), std::pair(3, 3)}) {
        SCOPED_TRACE(std::to_string(older) + " " + std::to_string(newer));
        const ToolResult diff =
            runTool(testpaths::toolsDir() / "reelkeep-diff", {xml(older).string(), xml(newer).string()});
        ASSERT_EQ(diff.status, 0) << diff.errors;
        // Compared afresh, then once more kept in the cache and read back.
        for (const bool useCache : {false, true, true}) {
            std::vector<std::string> arguments = {"--compare", std::to_string(older), std::to_string(newer),
                                                  m_folder.string()};
            if (!useCache)
                arguments.insert(arguments.begin(), "--no-cache");
            expectToolResult(runHistory(arguments), 0, diff.output, "");
        }
    }
    // Guards the loop above, which would also pass if both tools printed nothing.
    EXPECT_FALSE(runTool(testpaths::toolsDir() / "reelkeep-diff", {xml(1).string(), xml(5).string()}).output.empty());
}

TEST_F(HistoryCompareTest, EachPairIsKeptInASectionOfTheCacheAndReused)
{
    // The plain run fills the cache with the version records first. After the comparison, taking
    // the pair section away must leave exactly those records.
    ASSERT_EQ(runHistory({m_folder.string()}).status, 0);
    platform::PlistDictionary records = cache();
    ASSERT_EQ(runHistory({"--compare", "1", "5", m_folder.string()}).status, 0);
    platform::PlistDictionary after = cache();
    ASSERT_TRUE(after.contains(reelkeep::PairComparison::kSectionKey));
    after.erase(reelkeep::PairComparison::kSectionKey);
    EXPECT_EQ(after, records) << "the version records stay as they were";

    // A kept pair is read back, not compared again: a changed line shows it.
    platform::PlistDictionary kept = cache();
    // Plants a line that no real comparison gives. Printing it proves the pair was read from the
    // cache; --no-cache must ignore it, and 5 to 1 must not find it, because the order of the two
    // files is part of what identifies a pair.
    reelkeep::PairComparison::keepLines(kept, "Fade.00001.xml", "Fade.00005.xml", "aligned", {"kept line"});
    ASSERT_TRUE(reelkeep::ChangelistCacheFile::write(cacheFile().string(), kept));
    expectToolResult(runHistory({"--compare", "1", "5", m_folder.string()}), 0, "kept line\n", "");
    EXPECT_NE(runHistory({"--no-cache", "--compare", "1", "5", m_folder.string()}).output, "kept line\n");
    EXPECT_NE(runHistory({"--compare", "5", "1", m_folder.string()}).output, "kept line\n");
    // The history itself still lists every version.
    EXPECT_NE(runHistory({m_folder.string()}).output.find("Fade.00005.xml"), std::string::npos);
}

TEST_F(HistoryCompareTest, CommandLineForms)
{
    const std::string folder = m_folder.string();
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int status;
        std::string errors;
    };
    // Malformed command lines end with status 2. The last two rows are well formed but name a
    // version without XML, which gives status 1; version 4 has just its project file and version 9
    // doesn't exist, yet both get the same wording. Version numbers start at 1, so 0 is refused
    // like a word.
    const std::vector<Case> cases = {
        {"no version B",
         {"--compare", "1", folder},
         2,
         "reelkeep-history: --compare needs version B before the project\n"},
        {"nothing after", {"--compare", "1"}, 2, "reelkeep-history: a version folder is needed\n"},
        {"A not a number", {"--compare", "x", "2", folder}, 2, "reelkeep-history: 'x' is not a version number\n"},
        {"B not a number", {"--compare", "1", "0", folder}, 2, "reelkeep-history: '0' is not a version number\n"},
        {"with a mark",
         {"--compare", "1", "--keep", "2", folder},
         2,
         "reelkeep-history: --compare goes alone, without --restore, --keep, --unkeep or --note\n"},
        {"no XML",
         {"--compare", "1", "4", folder},
         1,
         "reelkeep-history: Version 4 of Fade.fcp has no XML stored to compare.\n"},
        {"not stored",
         {"--compare", "9", "1", folder},
         1,
         "reelkeep-history: Version 9 of Fade.fcp has no XML stored to compare.\n"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const ToolResult result = runHistory(test.arguments);
        EXPECT_EQ(result.status, test.status);
        EXPECT_EQ(result.output, "");
        // Compares just the start, so text after the message doesn't matter. An error shorter than
        // expected is no problem for substr, which then returns what there is and lets the
        // comparison fail.
        EXPECT_EQ(result.errors.substr(0, test.errors.size()), test.errors);
    }
    EXPECT_FALSE(fs::exists(cacheFile())) << "a refused command writes no cache";
}
