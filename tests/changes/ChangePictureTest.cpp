/*
 * Compares pairs of xmeml exports and checks the picture made of their differences: which clips
 * moved, appeared, vanished or changed, how the tracks are stacked, and which item each text line
 * belongs to. The first two tests parse one sample twice and edit only the newer document, so each
 * difference is known in advance. The last test runs pairs of real exports through the file-based
 * entry point. Both approaches rest on the same rule, that a line has exactly one owner, counted
 * by ownersPerLine.
 */
#include "ComparisonHarness.h"
#include "TestPaths.h"

#include "changes/picture/PictureOfFiles.h"

#include <algorithm>
#include <map>

namespace changestest {
namespace {

using reelkeep::ChangePicture;
using reelkeep::ClipFate;
using reelkeep::PictureClip;
using reelkeep::PictureSequence;

const std::string kSample = "Final Cut Pro XMEML.xml";

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string and
// no error.
std::string sampleText(const std::string& name)
{
    std::ifstream in(testpaths::xmemlSamplesDir() / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Takes the older document first, while the function it calls wants the newer one first; swapping
// them would turn added clips into removed ones.
ChangePicture pictureOf(const platform::XmlDocument& older, const platform::XmlDocument& newer)
{
    reelkeep::QuietProgress progress;
    std::optional<ChangePicture> picture = reelkeep::changePictureForDocuments(newer, older, progress);
    EXPECT_TRUE(picture);
    // A missing picture has already been recorded as a failure. The empty one returned in its
    // place has no sequences, so callers must check for them before using front().
    return picture ? std::move(*picture) : ChangePicture{};
}

// How many owners each line has: a clip, a transition or marker, a sequence or the project.
std::vector<int> ownersPerLine(const ChangePicture& picture)
{
    // One counter for each line of the picture. In a correct picture all end at 1: a 0 is a line
    // nobody shows, a 2 a line shown twice. The use of at() makes an index beyond the lines throw
    // instead of writing outside the vector.
    std::vector<int> owners(picture.lines.size(), 0);
    const auto count = [&owners](const std::vector<std::size_t>& lines) {
        for (std::size_t line : lines)
            ++owners.at(line);
    };
    count(picture.projectLines);
    for (const PictureSequence& sequence : picture.sequences) {
        count(sequence.lines);
        for (const auto& mark : sequence.marks)
            count(mark.lines);
        for (const auto& track : sequence.tracks) {
            for (const PictureClip& clip : track.clips)
                count(clip.lines);
            for (const auto& mark : track.marks)
                count(mark.lines);
        }
    }
    return owners;
}

// The clip of the first sequence whose span starts at start, with the fate asked for.
const PictureClip* clipAt(const ChangePicture& picture, std::int64_t start, ClipFate fate)
{
    // The picture must have at least one sequence. The pointer returned leads into the picture and
    // is valid only as long as that lives; a null pointer means no clip fits.
    for (const auto& track : picture.sequences.front().tracks) {
        for (const PictureClip& clip : track.clips) {
            if (clip.place.start == start && clip.fate == fate)
                return &clip;
        }
    }
    return nullptr;
}

// A clip stores indices into the picture's lines and not the text itself, so it has to be read
// together with its own picture.
std::string linesOf(const ChangePicture& picture, const PictureClip& clip)
{
    std::string text;
    for (std::size_t line : clip.lines)
        text += picture.lines[line] + "\n";
    return text;
}

// The start, end and name return as literals in the checks of the added clip, so they must be
// changed together.
constexpr const char* kAddedClip =
    "<clipitem id=\"inserted-1\"><name>Inserted title</name><duration>100</duration><start>5000</start>"
    "<end>5100</end><in>0</in><out>100</out></clipitem>";

class ChangePictureTest : public testing::Test {
protected:
    void SetUp() override { REQUIRE_SAMPLE(testpaths::xmemlSamplesDir() / kSample); }

    // An XPath for the clip with this id. The id stands between single quotes and so must not
    // contain one.
    static std::string clip(const std::string& id) { return "//clipitem[@id='" + id + "']"; }
};

// One save with the edits an editor makes, each on its own clip of a real export (the disabled clip is
// a real pair of exports below).
TEST_F(ChangePictureTest, EditedExportGivesEachClipItsFateKindAndLines)
{
    // Both documents come from the same text, so the edits below are the only differences between
    // them.
    const platform::XmlDocument older = parsed(sampleText(kSample));
    const platform::XmlDocument newer = parsed(sampleText(kSample));
    for (const DocumentEdit& edit : {
             // Start and end both move by 2000 frames, from 328 and 478, so the length stays 150.
             // That makes it a pure move, for which timing is the only kind expected.
             textOf(clip("DuaLipa.mp4805306373") + "/start", "2328"),
             textOf(clip("DuaLipa.mp4805306373") + "/end", "2478"),
             removed(clip("DuaLipa.mp4805306375")),
             textOf(clip("DuaLipa.mp4805306379") + "/filter/effect/parameter/value", "40"),
             appendedTo(clip("DuaLipa.mp4805306371"), "<marker><name>Check</name><in>5</in><out>-1</out></marker>"),
             insertedAfter(clip("DuaLipa.mp4805306369"), kAddedClip),
         })
        apply(newer, edit);
    const ChangePicture picture = pictureOf(older, newer);
    ASSERT_EQ(picture.sequences.size(), 1u);
    EXPECT_EQ(picture.sequences.front().name, "Sequence 1");

    // A moved clip is found at its new start; where it was is kept in oldPlace.
    const PictureClip* moved = clipAt(picture, 2328, ClipFate::Moved);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->oldPlace, (reelkeep::PictureSpan{328, 478}));
    EXPECT_EQ(moved->kinds, unsigned{reelkeep::kTimingChange});

    // A removed clip has no place in the newer document and is found at its start in the older
    // one.
    const PictureClip* gone = clipAt(picture, 478, ClipFate::Removed);
    ASSERT_TRUE(gone);
    EXPECT_NE(linesOf(picture, *gone).find("removed"), std::string::npos) << linesOf(picture, *gone);

    const PictureClip* added = clipAt(picture, 5000, ClipFate::Added);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->name, "Inserted title");
    EXPECT_EQ(added->place.end, 5100);
    EXPECT_EQ(added->lines.size(), 1u);

    // The clips whose parameter value and marker were edited above, identified by where they
    // start.
    const struct {
        std::int64_t start;
        unsigned kind;
    } changed[] = {{977, reelkeep::kEffectChange}, {214, reelkeep::kMarkerChange}};
    for (const auto& expected : changed) {
        const PictureClip* found = clipAt(picture, expected.start, ClipFate::Changed);
        ASSERT_TRUE(found) << "no changed clip at " << expected.start;
        // Compared as a whole and not bit by bit, so an edit that also set a second kind would
        // fail.
        EXPECT_EQ(found->kinds, expected.kind) << linesOf(picture, *found);
        EXPECT_FALSE(found->lines.empty());
    }
    // Clips without any change are in the picture too, so that the timeline has no holes.
    EXPECT_TRUE(clipAt(picture, 0, ClipFate::Unchanged));

    const std::vector<int> owners = ownersPerLine(picture);
    EXPECT_TRUE(std::all_of(owners.begin(), owners.end(), [](int n) { return n == 1; }));
}

// Video tracks above audio, the highest first, and the ruler in the sequence's own timecode.
TEST_F(ChangePictureTest, TracksStackAsInTheEditorUnderATimecodeRuler)
{
    const platform::XmlDocument older = parsed(sampleText(kSample));
    const platform::XmlDocument newer = parsed(sampleText(kSample));
    apply(newer, textOf(clip("DuaLipa.mp4805306379") + "/filter/effect/parameter/value", "40"));
    const ChangePicture picture = pictureOf(older, newer);
    ASSERT_EQ(picture.sequences.size(), 1u);
    const PictureSequence& sequence = picture.sequences.front();
    std::vector<std::string> names;
    for (const auto& track : sequence.tracks)
        names.push_back((track.medium == reelkeep::TrackMedium::Video ? "V" : "A") + std::to_string(track.number));
    ASSERT_GE(names.size(), 2u);
    // The number of names beginning with V is also the number of the highest video track. With
    // three video tracks the list has to begin with V3.
    EXPECT_EQ(names.front(), "V" + std::to_string(std::count_if(names.begin(), names.end(), [](const std::string& n) {
                                 return n.front() == 'V';
                             })));
    // V1 must come directly before A1: video counts down to 1, and audio then starts from 1.
    EXPECT_EQ(std::find(names.begin(), names.end(), "V1") + 1, std::find(names.begin(), names.end(), "A1"));
    ASSERT_GE(sequence.ruler.size(), 2u);
    EXPECT_EQ(sequence.ruler.front().frame, 0);
    // Only the length is compared, eleven characters, so the sequence may start at any timecode.
    EXPECT_EQ(sequence.ruler.front().timecode.size(), std::string("00:00:00:00").size());
}

// Real pairs of exports: every line has exactly one owner, and the clip the pair differs in shows it.
TEST(ChangePictureRealPairsTest, EveryLineBelongsToOneOwner)
{
    const struct {
        std::string older;
        std::string newer;
        unsigned kind; // a kind some changed clip shows; 0 for none asked
    } pairs[] = {
        {"enabled.xml", "disabled.xml", reelkeep::kEnabledChange},
        {"0klippJustert.xml", "1klippJustert.xml", reelkeep::kEffectChange},
        {"Ujustert.xml", "gain-12dB.xml", reelkeep::kEffectChange},
        {"tomat master v4 uten gain.xml", "tomat master v4.xml", 0},
        {"DNPR63700211 Helt program-timeline.xml", "DNPR63700211 Spor i snø.xml", 0},
    };
    for (const auto& pair : pairs) {
        REQUIRE_SAMPLE(testpaths::xmemlSamplesDir() / pair.newer);
        SCOPED_TRACE(pair.older + " -> " + pair.newer);
        reelkeep::QuietProgress progress;
        // The newer file comes first here as well.
        const reelkeep::PictureResult result = reelkeep::changePictureForFiles(
            testpaths::xmemlSamplesDir() / pair.newer, testpaths::xmemlSamplesDir() / pair.older, progress);
        ASSERT_TRUE(result.picture) << result.error;
        const std::vector<int> owners = ownersPerLine(*result.picture);
        EXPECT_TRUE(std::all_of(owners.begin(), owners.end(), [](int n) { return n == 1; }));
        // Pairs without a kind are there for the ownership check alone.
        if (pair.kind == 0)
            continue;
        bool shown = false;
        for (const PictureSequence& sequence : result.picture->sequences) {
            for (const auto& track : sequence.tracks) {
                for (const PictureClip& clip : track.clips) {
                    // A bit test this time: clips in real exports may show further kinds beside
                    // the one asked for, and one such clip in any sequence is enough.
                    const bool showsKind = clip.fate == ClipFate::Changed && (clip.kinds & pair.kind);
                    shown = shown || showsKind;
                    if (showsKind && pair.kind == reelkeep::kEnabledChange) {
                        // The picture shows the clip's state in the newer file, where it is
                        // disabled.
                        EXPECT_FALSE(clip.enabled);
                    }
                }
            }
        }
        EXPECT_TRUE(shown);
    }
}

} // namespace
} // namespace changestest
