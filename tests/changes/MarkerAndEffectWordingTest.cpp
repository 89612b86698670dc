/*
 * Checks the sentence produced when a marker's or an effect's value changes between two versions.
 * Table rows name a document, the path of the changed node, its older and newer text and the
 * expected line, and one shared test body passes each row to the harness. A separate test passes a
 * list of older marker names, which decides between a rename and an addition.
 */
#include "WordingHarness.h"

namespace changestest {
namespace {

const std::string kClipMarker = kClip + "/marker";
const std::string kBlur = "//effect[name='Gaussian Blur']";
const std::string kMotion = "//effect[name='Basic Motion']";

class MarkerAndEffectWording : public WordingTable {};

// The expectation is an optional: a row with std::nullopt passes when the change is worded with no
// line at all, which differs from an empty line.
TEST_P(MarkerAndEffectWording, wordsTheChange) { EXPECT_EQ(harness.word(GetParam()), GetParam().expected); }

// The sentence depends on where the node sits. A clip's marker names both clip and sequence, a
// sequence's marker just the sequence. A comment outside a marker gets the general form, the
// capitalised element name followed by "changed to". The row with two trailing fields takes its
// older text from the clip's name instead of the marker's.
INSTANTIATE_TEST_SUITE_P(
    Markers, MarkerAndEffectWording,
    testing::Values(WordingCase{"clipMarkerRenamed", kTimeline, kClipMarker + "/name", "Clip marker", "Clip marker 2",
                                "Marker Clip marker name changed to Clip marker 2 for clip Interview in sequence Main"},
                    WordingCase{"sequenceMarkerRenamed", kTimeline, "/xmeml/sequence/marker/name", "Sequence marker",
                                "Sequence marker 2",
                                "Marker Sequence marker name changed to Sequence marker 2 in sequence Main"},
                    // The walk paired the marker's name with the name of something else: the marker is new.
                    WordingCase{"pairedWithAnotherName",
                                kTimeline,
                                kClipMarker + "/name",
                                "Interview",
                                "Clip marker 2",
                                "Marker Clip marker 2 added to clip Interview for sequence Main",
                                {},
                                kClip + "/name"},
                    WordingCase{"clipMarkerComment", kTimeline, kClipMarker + "/comment", "Nice smile", "Great smile",
                                "Clip marker marker description changed to Great smile"},
                    WordingCase{"commentOutsideMarkerFallsBack", kTimeline, "//clipitem[@id='clipitem-3']/comment",
                                "Frozen", "Thawed", "Comment changed to Thawed"}),
    caseName);

// A value under a keyframe is worded with the keyframe's position, 10 here, and one directly under
// a parameter with the parameter's name, Radius. Other leaves use their own element name, so
// rotation becomes Rotation. Depth is counted from the effect: parameter, valuelist, scale is
// three levels and still finds Basic Motion, while entry adds a fourth.
INSTANTIATE_TEST_SUITE_P(
    Effects, MarkerAndEffectWording,
    testing::Values(
        WordingCase{"parameterValue", kTimeline, kBlur + "/parameter/value", "2", "3",
                    "Radius set to 3 for Gaussian Blur Filter"},
        WordingCase{"keyframeValue", kTimeline, kBlur + "/parameter/keyframe/value", "50", "60",
                    "Keyframe at 10 set to 60 for filter Gaussian Blur on clip Interview"},
        WordingCase{"otherValueFallsBack", kTimeline, "//clipitem[@id='clipitem-3']/logginginfo/value", "7", "8",
                    "Value changed to 8"},
        WordingCase{"leafOfEffect", kTimeline, kMotion + "/rotation", "0", "90",
                    "Rotation set to 90 for Basic Motion Filter"},
        WordingCase{"leafThreeLevelsDown", kTimeline, kMotion + "/parameter/valuelist/scale", "100", "120",
                    "Scale set to 120 for Basic Motion Filter"},
        // Deeper than the effect is looked for: the line keeps an empty name.
        WordingCase{"leafFourLevelsDown", kTimeline, kMotion + "/parameter/valuelist/entry/opacity", "100", "50",
                    "Opacity set to 50 for  Filter"},
        WordingCase{"effectIdIsIgnored", kTimeline, kBlur + "/effectid", "GaussianBlur", "Blur", std::nullopt},
        WordingCase{"transitionAlignment", kTimeline, "//transitionitem/alignment", "center", "end-black",
                    "Transition aligment set to end-black for Cross Dissolve"},
        WordingCase{"alignmentOutsideTransitionFallsBack", kTimeline, "//clipitem[@id='clipitem-3']/alignment", "left",
                    "right", "Alignment changed to right"}),
    caseName);

TEST(MarkerWording, knownOldMarkerNamesDecideARename)
{
    WordingHarness harness;
    // The expected field stays empty because the assertions below carry their own texts, one for
    // each list of older names.
    const WordingCase renamed{"renamed",     kTimeline,       kClipMarker + "/name",
                              "Clip marker", "Clip marker 2", std::nullopt};

    const reelkeep::IndexedStringList withOldName(std::vector<std::string>{"Sequence marker", "Clip marker"});
    EXPECT_EQ(harness.word(renamed, &withOldName),
              "Marker Clip marker name changed to Clip marker 2 for clip Interview in sequence Main");

    // The edit is the same as before. With "Clip marker" missing from the older names, the older
    // text cannot have been this marker's name, so the marker counts as new.
    const reelkeep::IndexedStringList withoutOldName(std::vector<std::string>{"Sequence marker"});
    EXPECT_EQ(harness.word(renamed, &withoutOldName), "Marker Clip marker 2 added to clip Interview for sequence Main");
}

} // namespace
} // namespace changestest
