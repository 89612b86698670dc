/*
 * Checks the line written when one value in a picture format, a rate, an enabled flag or an alpha
 * type changes. A case gives its name, a document, the XPath of the element, the older and newer
 * values and the full line expected. The paths below lead to the format blocks and the master
 * clip, and the cases append the element to change. One test body serves the three tables, so a
 * new case needs only a row. Several rows pin the line used when the owner of the value is not
 * named.
 */
#include "WordingHarness.h"

namespace changestest {
namespace {

// Written from the root, because the files of clips hold samplecharacteristics too and their
// changes are worded for the clip. With "/width" appended it reaches the frame width of the
// sequence itself.
const std::string kSequenceFormat = "/xmeml/sequence/media/video/format/samplecharacteristics";
// The file is picked by id, yet the expected lines name the clip Interview and not the file.
const std::string kClipFormat = "//file[@id='file-1']/media/video/samplecharacteristics";
const std::string kStillFormat = "//file[@id='file-3']/media/video/samplecharacteristics";
// This still is worded in two ways: a changed width calls it "Clip Deep still", a changed field
// dominance "Freeze frame Deep still". The still of file-3 is a freeze frame in both.
const std::string kDeepStillFormat = "//file[@id='file-4']/media/video/samplecharacteristics";
const std::string kMasterClip = "//clip[@id='master-1']";
// Here the element decides whether the master clip is named: a new field dominance gives "Clip
// Interview master field dominance changed to lower", a new width only "Width changed to 1280".
const std::string kMasterFormat = "//file[@id='file-m1']/media/video/samplecharacteristics";

class FormatWording : public WordingTable {};

// The whole result is compared, so a change in capitals, spacing or word order fails the case.
TEST_P(FormatWording, wordsTheChange) { EXPECT_EQ(harness.word(GetParam()), GetParam().expected); }

// caseName makes the test names, which have to differ within one instantiation.
INSTANTIATE_TEST_SUITE_P(
    FrameSize, FormatWording,
    testing::Values(WordingCase{"sequenceWidth", kTimeline, kSequenceFormat + "/width", "1920", "1280",
                                "Main sequence width changed to 1280"},
                    WordingCase{"clipWidth", kTimeline, kClipFormat + "/width", "1920", "1280",
                                "Clip Interview width changed to 1280"},
                    WordingCase{"freezeFrameWidth", kTimeline, kStillFormat + "/width", "720", "1280",
                                "Freeze frame Still width changed to 1280"},
                    WordingCase{"deepStillFrameIsAClipForWidth", kTimeline, kDeepStillFormat + "/width", "720", "1280",
                                "Clip Deep still width changed to 1280"},
                    WordingCase{"masterClipWidthFallsBack", kProject, kMasterFormat + "/width", "1920", "1280",
                                "Width changed to 1280"},
                    WordingCase{"sequenceHeight", kTimeline, kSequenceFormat + "/height", "1080", "720",
                                "Main sequence height changed to 720"},
                    WordingCase{"clipHeight", kTimeline, kClipFormat + "/height", "1080", "720",
                                "Clip Interview height changed to 720"},
                    WordingCase{"sequencePixelAspectRatio", kTimeline, kSequenceFormat + "/pixelaspectratio", "square",
                                "NTSC-601", "Main sequence pixel aspect ratio changed to NTSC-601"},
                    WordingCase{"clipPixelAspectRatio", kTimeline, kClipFormat + "/pixelaspectratio", "square",
                                "NTSC-601", "Clip Interview pixel aspect ratio changed to NTSC-601"}),
    caseName);

// Only the exact text TRUE counts as NTSC: going from FALSE to "true" still gives a line, and it
// reads "Main sequence is not NTSC". A timebase is worded for the sequence, clip, subclip or
// master clip whose rate holds it, but the one inside the timecode of the sequence gives the bare
// "Timebase changed to 30".
INSTANTIATE_TEST_SUITE_P(
    FieldDominanceAndRate, FormatWording,
    testing::Values(
        WordingCase{"sequenceFieldDominance", kTimeline, kSequenceFormat + "/fielddominance", "none", "lower",
                    "Main sequence field dominance changed to lower"},
        WordingCase{"freezeFrameFieldDominance", kTimeline, kStillFormat + "/fielddominance", "upper", "lower",
                    "Freeze frame Still field dominance changed to lower"},
        WordingCase{"deepStillFrameIsAFreezeFrameForFieldDominance", kTimeline, kDeepStillFormat + "/fielddominance",
                    "upper", "lower", "Freeze frame Deep still field dominance changed to lower"},
        WordingCase{"masterClipFieldDominance", kProject, kMasterFormat + "/fielddominance", "upper", "lower",
                    "Clip Interview master field dominance changed to lower"},
        WordingCase{"sequenceTimebase", kTimeline, "/xmeml/sequence/rate/timebase", "25", "30",
                    "Main sequence timebase changed to 30"},
        WordingCase{"clipTimebase", kTimeline, kClip + "/rate/timebase", "25", "30",
                    "Clip Interview timebase changed to 30"},
        WordingCase{"subclipTimebase", kTimeline, "//clipitem[@id='clipitem-2']/rate/timebase", "25", "30",
                    "Subclip Interview Sub timebase changed to 30"},
        WordingCase{"masterClipTimebase", kProject, kMasterClip + "/rate/timebase", "25", "30",
                    "Clip Interview master timebase changed to 30"},
        WordingCase{"timecodeTimebaseFallsBack", kTimeline, "/xmeml/sequence/timecode/rate/timebase", "25", "30",
                    "Timebase changed to 30"},
        WordingCase{"sequenceNtsc", kTimeline, "/xmeml/sequence/rate/ntsc", "FALSE", "TRUE", "Main sequence is NTSC"},
        WordingCase{"sequenceNtscOnlyInCapitals", kTimeline, "/xmeml/sequence/rate/ntsc", "FALSE", "true",
                    "Main sequence is not NTSC"},
        WordingCase{"clipNtsc", kTimeline, kClip + "/rate/ntsc", "FALSE", "TRUE", "Clip Interview is NTSC"},
        WordingCase{"masterClipNtsc", kProject, kMasterClip + "/rate/ntsc", "TRUE", "FALSE",
                    "Clip Interview master is not NTSC"}),
    caseName);

// For enabled the line gives the new state as a word, so TRUE to FALSE reads "disabled" and the
// reverse "enabled". An alpha type is "set to" its value when a generator, filter or clip owns it.
// On the sequence the line falls back to the element name with a capital, "Alphatype changed to
// straight".
INSTANTIATE_TEST_SUITE_P(
    EnabledAndAlpha, FormatWording,
    testing::Values(
        WordingCase{"sequenceDisabled", kTimeline, "/xmeml/sequence/enabled", "TRUE", "FALSE",
                    "Main sequence disabled"},
        WordingCase{"clipDisabled", kTimeline, kClip + "/enabled", "TRUE", "FALSE", "Clip Interview disabled"},
        WordingCase{"clipEnabledAgain", kTimeline, kClip + "/enabled", "FALSE", "TRUE", "Clip Interview enabled"},
        WordingCase{"subclipDisabled", kTimeline, "//clipitem[@id='clipitem-2']/enabled", "TRUE", "FALSE",
                    "Subclip Interview Sub disabled"},
        WordingCase{"filterDisabled", kTimeline, kClip + "/filter[1]/enabled", "TRUE", "FALSE",
                    "Gaussian Blur filter for clip Interview disabled"},
        WordingCase{"trackDisabled", kTimeline, "/xmeml/sequence/media/video/track/enabled", "TRUE", "FALSE",
                    "Video track 1 disabled"},
        WordingCase{"trackEnabledAgain", kTimeline, "/xmeml/sequence/media/video/track/enabled", "FALSE", "TRUE",
                    "Video track 1 enabled"},
        WordingCase{"generatorAlpha", kTimeline, "//generatoritem/alphatype", "none", "straight",
                    "Alpha type for generator Slug set to straight"},
        WordingCase{"filterAlpha", kTimeline, "//effect[name='Gaussian Blur']/alphatype", "none", "straight",
                    "Alpha type for filter Gaussian Blur set to straight"},
        WordingCase{"clipAlpha", kTimeline, kClip + "/alphatype", "none", "straight",
                    "Alpha type for clip Interview set to straight"},
        WordingCase{"sequenceAlphaFallsBack", kTimeline, "/xmeml/sequence/alphatype", "none", "straight",
                    "Alphatype changed to straight"}),
    caseName);

} // namespace
} // namespace changestest
