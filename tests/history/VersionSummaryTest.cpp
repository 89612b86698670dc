/*
 * Gives lists of change lines to versionSummary and compares the short text it returns. The text
 * starts with the total, followed by a count for each kind, larger counts first.
 */
#include "history/VersionSummary.h"

#include <gtest/gtest.h>

namespace {

struct SummaryCase {
    const char* name;
    std::vector<std::string> lines;
    std::string summary;
};

// A line may mention several kinds but counts once: "In Point of clip A removed" is an In Point,
// not a clip as well. With one line of each, the tie is settled by a fixed order, giving "1 In
// Point, 1 clip". Lines about notes, kept versions and restores are left out of the total too, so
// four lines can give "1 change".
TEST(VersionSummaryTest, LinesAreCountedByTheirMostParticularKind)
{
    const std::vector<SummaryCase> cases = {
        {"the issue's example",
         {"Clip Interview moved", "Marker Intro added", "Clip B-roll disabled"},
         "3 changes: 2 clips, 1 marker"},
        {"one line", {"Sequence Sequence 03 removed"}, "1 change: 1 sequence"},
        {"a subclip is not also a clip",
         {"Subclip Interview width changed to 720", "New subclip added: X"},
         "2 changes: 2 subclips"},
        {"filters, generators and transitions",
         {"Filter Gaussian Blur added", "Transition Cross Dissolve removed"},
         "2 changes: 2 filters"},
        {"equal counts in the kinds' order",
         {"Clip A moved", "In Point of clip A removed"},
         "2 changes: 1 In Point, 1 clip"},
        {"a line of no kind",
         {"File AUXMP.wav removed", "Marker Intro added", "Marker Outro added"},
         "3 changes: 2 markers, 1 other"},
        {"marks are not counted",
         {"Note: sent to the client", "Kept forever", "Restored from version 2", "Clip A moved"},
         "1 change: 1 clip"},
        {"a base version", {"(Base version)"}, ""},
        {"no change", {"No change"}, ""},
        {"no XML", {"XML copy 00004 not generated"}, ""},
        {"no lines", {}, ""},
    };
    for (const SummaryCase& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(reelkeep::versionSummary(test.lines), test.summary);
    }
}

} // namespace
