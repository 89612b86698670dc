/*
 * Pins down the exact sentences produced when a duration, in, out, start, end or subclip offset
 * changes in a timeline or project. A row names a fixture, an XPath to one leaf, and the old and
 * new text of that leaf. The harness parses the fixture twice, writes one text into each copy and
 * passes both nodes to the wording code. The parent of the leaf decides the phrasing, so the
 * tables repeat the same leaf under different parents. Timecodes follow from 25 frames a second:
 * 35 frames read 00:00:01:10.
 */
#include "WordingHarness.h"

namespace changestest {
namespace {

// Must select exactly one element once a leaf path is appended, because the harness reports a
// failure for zero or several matches. The rows that use it expect the name Dialog and the words
// "audio clip".
const std::string kAudioClip = "//clipitem[@id='clipitem-5']";

// Adds nothing to the base, but gives these tables a suite name of their own, so the rows below
// run only through the test body that follows.
class TimingWording : public WordingTable {};

// Compares two optionals, so a missing line differs from an empty one and fails here, where every
// row expects text. GoogleTest builds a new fixture object for each row, hence a new harness, and
// no wording state passes from one row to the next.
TEST_P(TimingWording, wordsTheChange) { EXPECT_EQ(harness.word(GetParam()), GetParam().expected); }

// Sequences, clips and subclips show old value, new value and signed difference: 200 to 150 frames
// is 8 seconds to 6 seconds, (-50). A generator shows only the new value, 125 frames as
// 00:00:05:00. Under a file element there is no special phrase, so the line falls back to the leaf
// name and the raw text, "Duration changed to 300", with no timecode. Row descriptions become test
// names, so they must stay unique within a table.
INSTANTIATE_TEST_SUITE_P(
    Duration, TimingWording,
    testing::Values(WordingCase{"sequence", kTimeline, "/xmeml/sequence/duration", "1000", "1100",
                                "Main sequence duration changed from 00:00:40:00 to 00:00:44:00 (+100)"},
                    WordingCase{"clip", kTimeline, kClip + "/duration", "200", "150",
                                "Interview clip duration changed from 00:00:08:00 to 00:00:06:00 (-50)"},
                    WordingCase{"subclip", kTimeline, kSubclip + "/duration", "10", "20",
                                "Interview Sub subclip duration changed from 00:00:00:10 to 00:00:00:20 (+10)"},
                    WordingCase{"generator", kTimeline, "//generatoritem/duration", "100", "125",
                                "Duration changed to 00:00:05:00 for Slug generator"},
                    WordingCase{"otherParentFallsBack", kTimeline, "//file[@id='file-1']/duration", "200", "300",
                                "Duration changed to 300"}),
    caseName);

// A new value of -1 means the point was removed, but an old -1 is still counted as a number: from
// -1 to 25 reads 00:00:00:-01 to 00:00:01:00 (+26). "025" to "25" is a change of text with equal
// numbers, and its zero carries no sign. The 32-bit row has a true difference of 4294967295, which
// wraps to -1. Its hours wrap at 24, since 2147483647 frames are 23860 whole hours and 23860
// modulo 24 is 4, and a negative timecode carries the minus sign in every field.
INSTANTIATE_TEST_SUITE_P(
    InPoint, TimingWording,
    testing::Values(
        WordingCase{"sequenceUnset", kTimeline, "/xmeml/sequence/in", "10", "-1", "In Point of sequence Main removed"},
        WordingCase{"sequence", kTimeline, "/xmeml/sequence/in", "10", "35",
                    "In Point of sequence Main changed from 00:00:00:10 to 00:00:01:10 (+25)"},
        WordingCase{"clipLater", kTimeline, kClip + "/in", "25", "50",
                    "In Point of clip Interview changed from 00:00:01:00 to 00:00:02:00 (+25)"},
        WordingCase{"clipEarlier", kTimeline, kClip + "/in", "50", "25",
                    "In Point of clip Interview changed from 00:00:02:00 to 00:00:01:00 (-25)"},
        WordingCase{"sameNumberOtherText", kTimeline, kClip + "/in", "025", "25",
                    "In Point of clip Interview changed from 00:00:01:00 to 00:00:01:00 (0)"},
        WordingCase{"differenceWrapsAt32Bits", kTimeline, kClip + "/in", "-2147483648", "2147483647",
                    "In Point of clip Interview changed from -04:-55:-45:-23 to 04:55:45:22 (-1)"},
        WordingCase{"clipUnset", kTimeline, kClip + "/in", "25", "-1", "In Point of clip Interview removed"},
        WordingCase{"freezeFrame", kTimeline, "//clipitem[@id='clipitem-3']/in", "0", "5",
                    "In Point of freeze frame Still changed from 00:00:00:00 to 00:00:00:05 (+5)"},
        WordingCase{"generator", kTimeline, "//generatoritem/in", "0", "25",
                    "In Point of generator Slug changed to 00:00:01:00"},
        WordingCase{"generatorUnset", kTimeline, "//generatoritem/in", "0", "-1", "In Point of generator Slug removed"},
        WordingCase{"filterEffect", kTimeline, "//effect[name='Gaussian Blur']/in", "0", "25",
                    "In Point of filter Gaussian Blur changed to 00:00:01:00"},
        WordingCase{"transitionUnset", kTimeline, "//transitionitem/in", "0", "-1",
                    "In Point of transition Cross Dissolve removed"},
        WordingCase{"marker", kTimeline, kClip + "/marker/in", "30", "50",
                    "In Point of marker Clip marker changed to 00:00:02:00"},
        WordingCase{"videoOfClip", kTimeline, kClip + "/media/video/in", "0", "25",
                    "In Point of video clip Interview changed from 00:00:00:00 to 00:00:01:00 (+25)"},
        WordingCase{"audioOfClipUnset", kTimeline, kAudioClip + "/media/audio/in", "0", "-1",
                    "In Point of audio clip Dialog removed"},
        WordingCase{"audioTrackFromUnset", kTimeline, "/xmeml/sequence/media/audio/in", "-1", "25",
                    "In Point of audio track in sequence Main changed from 00:00:00:-01 to 00:00:01:00 (+26)"},
        WordingCase{"videoTrackUnset", kTimeline, "/xmeml/sequence/media/video/in", "0", "-1",
                    "In Point of video track in sequence Main removed"},
        WordingCase{"videoOfFileFallsBack", kTimeline, "//file[@id='file-1']/media/video/in", "0", "5",
                    "In changed to 5"}),
    caseName);

// Out follows the in point for the parents that have a phrase, but the covered parents differ:
// video under a clip and video under the sequence fall back to "Out changed to" with the raw
// number, while audio in both places is worded in full. The audio track row again counts an old -1
// as a number, giving 1000 - (-1) = +1001. Filters, transitions and markers name only the new
// timecode, so the marker that starts at -1 shows no trace of its old value.
INSTANTIATE_TEST_SUITE_P(
    OutPoint, TimingWording,
    testing::Values(
        WordingCase{"sequenceUnset", kTimeline, "/xmeml/sequence/out", "900", "-1",
                    "Out Point of sequence Main removed"},
        WordingCase{"sequence", kTimeline, "/xmeml/sequence/out", "900", "925",
                    "Out Point of sequence Main changed from 00:00:36:00 to 00:00:37:00 (+25)"},
        WordingCase{"clip", kTimeline, kClip + "/out", "75", "100",
                    "Out Point of clip Interview changed from 00:00:03:00 to 00:00:04:00 (+25)"},
        WordingCase{"clipUnset", kTimeline, kClip + "/out", "75", "-1", "Out Point of clip Interview removed"},
        WordingCase{"subclipUnset", kTimeline, kSubclip + "/out", "10", "-1",
                    "Out Point of subclip Interview Sub removed"},
        WordingCase{"generatorUnset", kTimeline, "//generatoritem/out", "100", "-1",
                    "Out Point of generator Slug removed"},
        WordingCase{"filterEffect", kTimeline, "//effect[name='Gaussian Blur']/out", "50", "75",
                    "Out Point of filter Gaussian Blur changed to 00:00:03:00"},
        WordingCase{"transition", kTimeline, "//transitionitem/out", "20", "25",
                    "Out Point of transition Cross Dissolve changed to 00:00:01:00"},
        WordingCase{"markerFromUnset", kTimeline, kClip + "/marker/out", "-1", "50",
                    "Out Point of marker Clip marker changed to 00:00:02:00"},
        WordingCase{"videoOfClipFallsBack", kTimeline, kClip + "/media/video/out", "50", "120", "Out changed to 120"},
        WordingCase{"audioOfClip", kTimeline, kAudioClip + "/media/audio/out", "100", "75",
                    "Out Point of audio clip Dialog changed from 00:00:04:00 to 00:00:03:00 (-25)"},
        WordingCase{"audioOfClipUnset", kTimeline, kAudioClip + "/media/audio/out", "100", "-1",
                    "Out Point of audio clip Dialog removed"},
        WordingCase{"audioTrack", kTimeline, "/xmeml/sequence/media/audio/out", "-1", "1000",
                    "Out Point of audio track in sequence Main changed from 00:00:00:-01 to 00:00:40:00 (+1001)"},
        WordingCase{"audioTrackUnset", kTimeline, "/xmeml/sequence/media/audio/out", "1000", "-1",
                    "Out Point of audio track in sequence Main removed"},
        WordingCase{"videoTrackFallsBack", kTimeline, "/xmeml/sequence/media/video/out", "1000", "900",
                    "Out changed to 900"}),
    caseName);

// Here -1 has three meanings, chosen by the parent. For a clip or generator it says a transition
// now covers the beginning; for a transition item it says the start point was removed; for the
// sequence it is a plain number, so 0 to -1 gives (-1). The words "video clip" appear for the
// timeline clip, while the master clip in the project fixture is just "clip". The audio leaf reads
// "Start of audio clip", without the word "point", so the phrases cannot be merged without
// changing the expected text.
INSTANTIATE_TEST_SUITE_P(
    Start, TimingWording,
    testing::Values(WordingCase{"sequenceUnsetIsAChange", kTimeline, "/xmeml/sequence/start", "0", "-1",
                                "Main sequence Start changed from 00:00:00:00 to 00:00:00:-01 (-1)"},
                    WordingCase{"videoClipUnset", kTimeline, kClip + "/start", "0", "-1",
                                "Transition added at beginning of video clip Interview"},
                    WordingCase{"videoClip", kTimeline, kClip + "/start", "0", "25",
                                "Start point of video clip Interview changed from 00:00:00:00 to 00:00:01:00 (+25)"},
                    WordingCase{"clipOnNoTrack", kProject, "//clip[@id='master-1']/start", "0", "-1",
                                "Transition added at beginning of clip Interview master"},
                    WordingCase{
                        "videoSubclip", kTimeline, kSubclip + "/start", "150", "175",
                        "Start point of video subclip Interview Sub changed from 00:00:06:00 to 00:00:07:00 (+25)"},
                    WordingCase{"generatorUnset", kTimeline, "//generatoritem/start", "50", "-1",
                                "Transition added at beginning of generator Slug"},
                    WordingCase{"generator", kTimeline, "//generatoritem/start", "50", "75",
                                "Start point of generator Slug changed from 00:00:02:00 to 00:00:03:00 (+25)"},
                    WordingCase{"transition", kTimeline, "//transitionitem/start", "40", "50",
                                "Start point of transition Cross Dissolve changed to 00:00:02:00"},
                    WordingCase{"transitionUnset", kTimeline, "//transitionitem/start", "40", "-1",
                                "Start point of transition Cross Dissolve removed"},
                    WordingCase{"filter", kTimeline, kClip + "/filter[1]/start", "-1", "5",
                                "Start point of filter Gaussian Blur changed to 00:00:00:05"},
                    WordingCase{"audioClip", kTimeline, kAudioClip + "/media/audio/start", "0", "25",
                                "Start of audio clip Dialog changed from 00:00:00:00 to 00:00:01:00 (+25)"},
                    WordingCase{"audioClipUnset", kTimeline, kAudioClip + "/media/audio/start", "0", "-1",
                                "Transition added at beginning of audio clip Dialog"},
                    WordingCase{"audioOfSequenceFallsBack", kTimeline, "/xmeml/sequence/media/audio/start", "0", "5",
                                "Start changed to 5"}),
    caseName);

// Mirrors the start table with "end" in the phrases. The sequence row again takes -1 as a number,
// so 1000 to -1 gives -1 - 1000 = -1001, while clips and generators report an added transition.
// The filter row goes from -1 to 50 and names only the new value, 00:00:02:00.
INSTANTIATE_TEST_SUITE_P(
    End, TimingWording,
    testing::Values(WordingCase{"sequenceUnsetIsAChange", kTimeline, "/xmeml/sequence/end", "1000", "-1",
                                "Main sequence End changed from 00:00:40:00 to 00:00:00:-01 (-1001)"},
                    WordingCase{"videoClipUnset", kTimeline, kClip + "/end", "50", "-1",
                                "Transition added at end of video clip Interview"},
                    WordingCase{"videoClip", kTimeline, kClip + "/end", "50", "75",
                                "End point of video clip Interview changed from 00:00:02:00 to 00:00:03:00 (+25)"},
                    WordingCase{"clipOnNoTrack", kProject, "//clip[@id='master-1']/end", "500", "-1",
                                "Transition added at end of clip Interview master"},
                    WordingCase{"generatorUnset", kTimeline, "//generatoritem/end", "150", "-1",
                                "Transition added at end of generator Slug"},
                    WordingCase{"generator", kTimeline, "//generatoritem/end", "150", "175",
                                "End point of generator Slug changed from 00:00:06:00 to 00:00:07:00 (+25)"},
                    WordingCase{"transitionUnset", kTimeline, "//transitionitem/end", "60", "-1",
                                "End point of transition Cross Dissolve removed"},
                    WordingCase{"filter", kTimeline, kClip + "/filter[1]/end", "-1", "50",
                                "End point of filter Gaussian Blur changed to 00:00:02:00"},
                    WordingCase{"audioClipUnset", kTimeline, kAudioClip + "/media/audio/end", "100", "-1",
                                "Transition added at end of audio clip Dialog"},
                    WordingCase{"audioClip", kTimeline, kAudioClip + "/media/audio/end", "100", "125",
                                "End of audio clip Dialog changed from 00:00:04:00 to 00:00:05:00 (+25)"}),
    caseName);

// Start offset and media delay both read as the start point of the subclip, with old value, new
// value and difference. End offset reads as its end point but gives only the new value: 30 frames
// are one second and five frames, 00:00:01:05. These phrases depend on the subclipinfo parent;
// directly under a clip item the same leaf names fall back to the capitalised element name and the
// raw number.
INSTANTIATE_TEST_SUITE_P(
    SubclipOffsets, TimingWording,
    testing::Values(WordingCase{"startOffset", kTimeline, kSubclip + "/subclipinfo/startoffset", "10", "20",
                                "Start point of subclip Interview Sub changed from 00:00:00:10 to 00:00:00:20 (+10)"},
                    WordingCase{"mediaDelay", kTimeline, kSubclip + "/subclipinfo/mediadelay", "0", "25",
                                "Start point of subclip Interview Sub changed from 00:00:00:00 to 00:00:01:00 (+25)"},
                    WordingCase{"startOffsetOutsideSubclipInfo", kTimeline, "//clipitem[@id='clipitem-3']/startoffset",
                                "0", "5", "Startoffset changed to 5"},
                    WordingCase{"endOffset", kTimeline, kSubclip + "/subclipinfo/endoffset", "20", "30",
                                "End point of subclip Interview Sub changed to 00:00:01:05"},
                    WordingCase{"endOffsetOutsideSubclipInfo", kTimeline, "//clipitem[@id='clipitem-3']/endoffset", "0",
                                "5", "Endoffset changed to 5"}),
    caseName);

} // namespace
} // namespace changestest
