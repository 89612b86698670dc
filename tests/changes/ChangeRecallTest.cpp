/*
 * Measures how well the aligned comparison finds known edits. Each sample is parsed twice, a
 * generator edits the newer document and remembers what it did, and the reported lines are scored
 * against that list as found edits and noise. The scores are summed separately for kept and
 * renumbered ids and checked only after all samples have run, so one weak pair does not hide the
 * rest. A second test checks the generator and the scoring themselves on small input.
 */
#include "EditedPairs.h"

#include <filesystem>
#include <iostream>

namespace changestest {
namespace {

namespace fs = std::filesystem;

constexpr int kEditsPerPair = 10;

std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Sums over many pairs. The misses hold readable text for the failure messages and take no part in
// the checks.
struct Totals {
    EditScore score;
    int pairs = 0;
    int noisyPairs = 0;
    std::vector<std::string> misses;
};

void add(Totals& totals, const EditScore& score, const std::string& pairName)
{
    totals.score.edits += score.edits;
    totals.score.found += score.found;
    totals.score.noise += score.noise;
    ++totals.pairs;
    // A single noise line is tolerated. A pair with 9 of 10 edits found and one noise line is
    // listed as a miss but does not count as noisy.
    if (score.noise > 1)
        ++totals.noisyPairs;
    if (score.found < score.edits || score.noise > 1) {
        totals.misses.push_back(pairName + ": " + std::to_string(score.found) + " of " + std::to_string(score.edits) +
                                " edits, " + std::to_string(score.noise) + " noise lines");
    }
}

void print(const std::string& what, const Totals& totals)
{
    std::cout << what << ": " << totals.score.found << " of " << totals.score.edits << " edits found, "
              << totals.score.noise << " noise lines over " << totals.pairs << " pairs (" << totals.noisyPairs
              << " with more than one)\n";
}

// The real exports, each edited in the five ways, with its ids kept and with them renumbered: the
// aligned comparison must report nearly every edit and almost nothing else. Each pair is compared
// once, with the subtree digests the pair changelist records (that they change no line is the other
// comparison tests' concern).
TEST(ChangeRecall, theAlignedComparisonReportsTheEditsOfRealExportsAndLittleElse)
{
    REQUIRE_SAMPLE(testpaths::xmemlSamplesDir());
    const EditGenerator generator(kEditsPerPair);
    // Keyed by whether the ids were renumbered. Looking up a missing key creates zero totals,
    // which the check for more than zero edits then catches.
    std::map<bool, Totals> totals;
    ComparisonRunner runner(reelkeep::ComparisonMethod::Aligned);
    for (const fs::path& sample : testpaths::xmemlSampleFiles()) {
        const std::string xml = readAll(sample);
        for (const bool renumbered : {false, true}) {
            platform::XmlDocument older = parsed(xml);
            platform::XmlDocument newer = parsed(xml);
            const EditedPair pair = generator.edit(newer);
            // A sample that offers no place for an edit is left out and does not count as a pair.
            if (pair.edits.empty())
                continue;
            // With new ids in one document, the comparison cannot pair clips by id and has to rely
            // on their content and order.
            if (renumbered)
                EditGenerator::renumber(newer);
            // Digests describe the content at this moment, so they are recorded after the last
            // edit and the renumbering.
            platform::recordSubtreeDigests(older);
            platform::recordSubtreeDigests(newer);
            const std::string pairName = sample.filename().string() + (renumbered ? " (renumbered)" : "");
            const std::optional<Lines> lines = runner.compareAsGiven(older, newer);
            ASSERT_TRUE(lines) << pairName;
            runner.expectSameLinesFromEitherParser(older, newer);
            add(totals[renumbered], score(pair, *lines), pairName);
        }
    }
    for (const bool renumbered : {false, true}) {
        const Totals& aligned = totals[renumbered];
        print(renumbered ? "ids renumbered" : "ids kept", aligned);
        ASSERT_GT(aligned.score.edits, 0);
        // At least 95 percent, in whole numbers so that no division rounds: 200 edits need 190
        // found.
        EXPECT_GE(aligned.score.found * 100, aligned.score.edits * 95) << testing::PrintToString(aligned.misses);
        EXPECT_EQ(aligned.noisyPairs, 0) << testing::PrintToString(aligned.misses);
    }
}

// The generator itself: each kind of edit is made where it can be, and the score counts a line once.
TEST(ChangeRecall, theGeneratorMakesEveryKindOfEditAndTheScoreCountsEachLineOnce)
{
    const platform::XmlDocument newer = document({"comparison/cut.xml"});
    // Five edits are allowed, but the fixture has only three clips, so three are made.
    const EditedPair pair = EditGenerator(5).edit(newer);
    std::vector<EditKind> kinds;
    for (const KnownEdit& edit : pair.edits)
        kinds.push_back(edit.kind);
    EXPECT_EQ(kinds, (std::vector<EditKind>{EditKind::InPointMoved, EditKind::ClipDisabled, EditKind::MarkerAdded}))
        << "the fixture's three clips take the first three kinds";

    // Two edits expect the same line. The line occurs once and so counts for one of them, leaving
    // found at 1, and the codec line matches neither edit and is the one noise line.
    const EditedPair twice{{{EditKind::ClipRemoved, {"Clip Interview removed"}, "Interview"},
                            {EditKind::ClipRemoved, {"Clip Interview removed"}, "Interview"}}};
    const EditScore once = score(twice, {"Clip Interview removed", "Sequence codec changed to H.264"});
    EXPECT_EQ(once.found, 1);
    EXPECT_EQ(once.noise, 1);
}

} // namespace
} // namespace changestest
