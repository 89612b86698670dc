/*
 * Checks which change lines stay visible under the filter settings. ChangeLineFilter::fromSettings
 * picks the filters that are on and joins their predicates into one format string, and filterArray
 * keeps the lines that pass. The table gives settings, input and expected lines for one or two
 * filters at a time; the tests after it check the joined format and the list of known filters.
 */
#include "history/ChangeLineFilter.h"

#include <gtest/gtest.h>

using namespace reelkeep;
using platform::PlistDictionary;
using Strings = std::vector<std::string>;

namespace {

struct FilterCase {
    const char* name;
    PlistDictionary settings;
    Strings lines;
    Strings shown;
};

class ChangeLineFilterTable : public ::testing::TestWithParam<FilterCase> {};

// The lists are compared whole, so the lines that remain must also keep their order.
TEST_P(ChangeLineFilterTable, ShowsOnlyTheLinesEveryFilterThatIsOnAccepts)
{
    const FilterCase& row = GetParam();
    EXPECT_EQ(ChangeLineFilter::fromSettings(row.settings).filterArray(row.lines), row.shown);
}

// With every filter on, only the last line survives; each of the others is caught by at least one
// filter.
const Strings kMixedLines = {
    "In Point of clip Interview removed",
    "Out Point of audio clip Ambience changed from 00:00:10:00 to 00:00:11:00 (+25)",
    "Marker Cue 1 added at 00:00:05:00",
    "New filter added: Gaussian Blur",
    "New generator added: Slug",
    "New transition Cross Dissolve added",
    "New sequence added: Main",
    "Subclip Interview width changed to 720",
    "Freeze Frame of Interview changed",
    "New bin added: Selects",
    "New multiclip added: Angles",
    "Project name changed to Film",
};

// The row's name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
std::string caseName(const ::testing::TestParamInfo<FilterCase>& info) { return info.param.name; }

// A filter is on only for the value one, given as 1, true or "1"; 0, 2 and -1 all leave it off.
// Matching ignores case and looks at the whole line, so the marker filter also hides "In Point of
// marker Cue 1 removed". With filterClips, "Clip codec changed to H.264" is hidden because the
// word stands alone, while "New subclip added: X" stays because there it is part of a longer word.
INSTANTIATE_TEST_SUITE_P(
    Table, ChangeLineFilterTable,
    ::testing::Values(
        FilterCase{"NoFilterOn", {}, kMixedLines, kMixedLines},
        FilterCase{"AllKeysZero", {{"filterInPoints", 0}, {"filterClips", 0}}, kMixedLines, kMixedLines},
        FilterCase{"ValueTwoIsNotOn", {{"filterInPoints", 2}, {"filterMarkers", -1}}, kMixedLines, kMixedLines},
        FilterCase{"InPoints",
                   {{"filterInPoints", 1}},
                   {"In Point of clip Interview removed", "in point of sequence Main removed", "Marker A added"},
                   {"Marker A added"}},
        FilterCase{"OutPoints",
                   {{"filterOutPoints", 1}},
                   {"Out Point of audio clip Ambience removed", "In Point of clip X removed"},
                   {"In Point of clip X removed"}},
        FilterCase{"Markers",
                   {{"filterMarkers", 1}},
                   {"Marker Cue 1 added", "In Point of marker Cue 1 removed", "Clip codec changed to ProRes"},
                   {"Clip codec changed to ProRes"}},
        FilterCase{"FiltersGeneratorsAndTransitions",
                   {{"filterFilters", 1}},
                   {"New filter added: Blur", "New generator added: Slug", "End point of transition Wipe moved",
                    "Project name changed to Film"},
                   {"Project name changed to Film"}},
        FilterCase{"SequencesHideEveryLineNamingOne",
                   {{"filterSequences", 1}},
                   {"New video clip added for sequence Main: X", "Sequence codec changed to H.264", "Marker A added"},
                   {"Marker A added"}},
        // The word clip standing alone, at the start, inside or at the end; never inside a word.
        FilterCase{"ClipsStandingAlone",
                   {{"filterClips", 1}},
                   {"In Point of clip Interview removed", "Subclip Interview width changed to 720",
                    "New subclip added: X", "Clip codec changed to H.264", "Renamed the clip",
                    "New multiclip added: Angles", "clipboard pasted"},
                   {"Subclip Interview width changed to 720", "New subclip added: X", "New multiclip added: Angles",
                    "clipboard pasted"}},
        FilterCase{"Subclips",
                   {{"filterSubclips", 1}},
                   {"New subclip added: X", "Start point of SUBCLIP Y changed", "In Point of clip Z removed"},
                   {"In Point of clip Z removed"}},
        FilterCase{"FreezeFrames",
                   {{"filterFreezeFrames", 1}},
                   {"Freeze Frame of Interview changed", "Frame rate changed"},
                   {"Frame rate changed"}},
        FilterCase{"BinsStandingAlone",
                   {{"filterBins", 1}},
                   {"New bin added: Selects", "Bin Selects removed", "Moved to the Selects bin", "Combined audio",
                    "Robin's clip renamed"},
                   {"Combined audio", "Robin's clip renamed"}},
        FilterCase{"Multiclips",
                   {{"filterMulticlips", 1}},
                   {"New multiclip added: Angles", "New subclip added: X"},
                   {"New subclip added: X"}},
        // Two filters: a line shows only when both accept it.
        FilterCase{"TwoFiltersBothMustAccept",
                   {{"filterClips", 1}, {"filterMarkers", 1}},
                   {"In Point of clip Interview removed", "Marker Cue 1 added", "In Point of marker A in clip B",
                    "New subclip added: X"},
                   {"New subclip added: X"}},
        // The defaults store may hand back a boolean or a number as text.
        FilterCase{"BooleanAndTextOne",
                   {{"filterMarkers", true}, {"filterBins", "1"}},
                   {"Marker A added", "New bin added: Selects", "Clip codec changed to ProRes"},
                   {"Clip codec changed to ProRes"}}),
    caseName);

TEST(ChangeLineFilter, JoinsTheOnPredicatesWithAndInTableOrder)
{
    // filterInPoints is given second but must come first in the format, since the order is that of
    // the table of kinds and not of the settings as written.
    const ChangeLineFilter filter = ChangeLineFilter::fromSettings({{"filterMulticlips", 1}, {"filterInPoints", 1}});
    EXPECT_EQ(filter.format(), "NOT SELF contains[c] 'In Point' AND NOT SELF contains[c] 'multiclip'");
    // With no filter on there is no format at all, rather than an empty one.
    EXPECT_EQ(ChangeLineFilter::fromSettings({}).format(), std::nullopt);
}

TEST(ChangeLineFilter, EveryKindIsAKeyAndEveryPredicateReads)
{
    const auto& kinds = changeLineFilterKinds();
    for (const ChangeLineFilterKind& kind : kinds) {
        EXPECT_TRUE(isChangeLineFilterKey(kind.key));
        // Each filter is switched on alone, so a key that fromSettings does not recognise gives no
        // format and is named in the failure.
        EXPECT_TRUE(ChangeLineFilter::fromSettings({{std::string(kind.key), 1}}).format()) << kind.key;
    }
    PlistDictionary all;
    for (const ChangeLineFilterKind& kind : kinds)
        all[std::string(kind.key)] = 1;
    const ChangeLineFilter everything = ChangeLineFilter::fromSettings(all);
    // All predicates are joined with AND, so a single match hides a line. The project name line
    // mentions none of the filtered things and is the only one left.
    EXPECT_EQ(everything.filterArray(kMixedLines), Strings{"Project name changed to Film"});
    // Keys are compared with regard to case, unlike the text of the lines: "filterClips" is a key
    // but "filterclips" is not.
    EXPECT_FALSE(isChangeLineFilterKey("filterclips"));
    EXPECT_FALSE(isChangeLineFilterKey("lastProject"));
}

} // namespace
