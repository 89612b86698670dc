/*
 * Checks the sentence produced when a name element changes, which may mean a renamed item, a new
 * item or a change of codec. Each table row gives a document, a path, the older and newer text and
 * the expected line, and may carry further edits to apply with it. Those edits replace the item's
 * uuid, which is what turns a rename into an addition. Both tables run through the same test body.
 */
#include "WordingHarness.h"

namespace changestest {
namespace {

class NameWording : public WordingTable {};

// Rows expecting std::nullopt assert that no line is produced; any text, even an empty one, would
// fail them.
TEST_P(NameWording, wordsTheChange) { EXPECT_EQ(harness.word(GetParam()), GetParam().expected); }

// The same edit of a clip's name reads as a rename while the uuid stays, and as a new clip once
// the row also sets the uuid to NEW-UUID. An addition then names what surrounds the clip: video or
// audio from its track, or neither when it is on no track, the multiclip, and the sequence if
// there is one. Percent escapes are decoded before comparing, so "Interview%202" equals "Interview
// 2" and gives no line. A clip lacking a uuid cannot be told apart as old or new and gets the
// general wording.
INSTANTIATE_TEST_SUITE_P(
    Clips, NameWording,
    testing::Values(WordingCase{"project", kProject, "/xmeml/project/name", "Documentary", "Documentary 2",
                                "Project name changed to Documentary 2"},
                    WordingCase{"clipRenamed", kTimeline, kClip + "/name", "Interview", "Interview 2",
                                "Interview clip name changed to Interview 2"},
                    WordingCase{"subclipRenamed", kTimeline, kSubclip + "/name", "Interview Sub", "Interview Sub 2",
                                "Interview Sub subclip name changed to Interview Sub 2"},
                    WordingCase{"onlyEscapesChanged", kTimeline, kClip + "/name", "Interview%202", "Interview 2",
                                std::nullopt},
                    WordingCase{"newVideoClip",
                                kTimeline,
                                kClip + "/name",
                                "Interview",
                                "Interview 2",
                                "New video clip added for sequence Main: Interview 2",
                                {{kClip + "/uuid", "NEW-UUID"}}},
                    WordingCase{"newSubclipWinsOverFreezeFrame",
                                kTimeline,
                                kSubclip + "/name",
                                "Interview Sub",
                                "Interview Sub 2",
                                "New video subclip added for sequence Main: Interview Sub 2",
                                {{kSubclip + "/uuid", "NEW-UUID"}}},
                    WordingCase{"newAudioClipInMulticlip",
                                kTimeline,
                                "//clip[@id='angle-clip-1']/name",
                                "Camera A",
                                "Camera B",
                                "New audio clip added to multiclip Angles for sequence Main: Camera B",
                                {{"//clip[@id='angle-clip-1']/uuid", "NEW-UUID"}}},
                    WordingCase{"newAudioClipOutsideSequence",
                                kProject,
                                "//clipitem[@id='master-1-audio']/name",
                                "Room tone",
                                "Room tone 2",
                                "New audio clip added: Room tone 2",
                                {{"//clipitem[@id='master-1-audio']/uuid", "NEW-UUID"}}},
                    WordingCase{"newClipOnNoTrack",
                                kProject,
                                "//clip[@id='master-1']/name",
                                "Interview master",
                                "Interview master 2",
                                "New clip added: Interview master 2",
                                {{"//clip[@id='master-1']/uuid", "NEW-UUID"}}},
                    WordingCase{"clipWithoutUuidFallsBack", kTimeline, "//clipitem[@id='clipitem-3']/name", "Still",
                                "Still 2", "Name changed to Still 2"}),
    caseName);

// Bins follow the rule for clips: the uuid decides between a rename and an addition, and a bin
// without one gets the general wording. The predicates [uuid] and [not(uuid)] pick the two sorts
// of bin from the same document. A codec's name is worded by what encloses it, a clip's file or
// the sequence's format, and gives no line elsewhere. The name of a file gives no line either,
// although its codec further down does.
INSTANTIATE_TEST_SUITE_P(BinsAndCodecs, NameWording,
                         testing::Values(WordingCase{"binRenamed", kProject, "//bin[uuid]/name", "Selects", "Selects 2",
                                                     "Selects bin name changed to Selects 2"},
                                         WordingCase{"newBin",
                                                     kProject,
                                                     "//bin[uuid]/name",
                                                     "Selects",
                                                     "Selects 2",
                                                     "New bin added: Selects 2",
                                                     {{"//bin[uuid]/uuid", "NEW-UUID"}}},
                                         WordingCase{"binWithoutUuidFallsBack", kProject, "//bin[not(uuid)]/name",
                                                     "Old stuff", "Old stuff 2", "Name changed to Old stuff 2"},
                                         WordingCase{"clipCodec", kTimeline, "//file[@id='file-1']//codec/name",
                                                     "Apple ProRes 422", "H.264", "Clip codec changed to H.264"},
                                         WordingCase{"sequenceCodec", kTimeline,
                                                     "/xmeml/sequence/media/video/format//codec/name",
                                                     "Apple ProRes 422", "H.264", "Sequence codec changed to H.264"},
                                         WordingCase{"codecOutsideClipAndSequence", kProject, "//codec/name",
                                                     "Apple ProRes 422", "H.264", std::nullopt},
                                         WordingCase{"nameOfAFileIsNotReported", kTimeline, "//file[@id='file-1']/name",
                                                     "Interview.mov", "Other.mov", std::nullopt}),
                         caseName);

} // namespace
} // namespace changestest
