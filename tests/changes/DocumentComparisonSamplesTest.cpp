/*
 * Runs the changelist comparison on real XMEML exports and checks the lines it words. Some tests
 * hand file paths to PairChangelist, so loading is covered too; the others read a sample into a
 * string, parse it and give the trees to ComparisonRunner. For edited samples the same text is
 * parsed twice and editLikeAnEditor changes one tree in place, so the expected lines in
 * kEditedSamples depend on exactly what that function does: change it and the table must follow.
 * kSamplePairs instead compares two separate exports. Both tables are run with both comparison
 * methods, with a second list of lines where the aligned one differs.
 */
#include "ComparisonHarness.h"
#include "TempHome.h"

#include "changes/changelist/LastDocumentMemo.h"
#include "changes/changelist/PairChangelist.h"

#include <filesystem>

namespace changestest {
namespace {

namespace fs = std::filesystem;

// The real exports beside the checkout, read where they are and never copied into the repository.
std::string readAll(const fs::path& path)
{
    // Binary mode keeps the bytes as the export wrote them, so the parser and the cuts at byte
    // offsets below see the real content. A file that can't be opened gives an empty string, not
    // an error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Frees the whole subtree. The parameter is only a handle, so other handles to this node or to
// nodes below it dangle afterwards and must not be used.
void removeNode(platform::XmlNode node)
{
    // Unlinking has to come first: xmlFreeNode does not detach the node, and the parent and
    // siblings would keep pointers to freed memory.
    xmlUnlinkNode(node.raw());
    xmlFreeNode(node.raw());
}

// What an editor might do between two saves: the first clip with an in point gets a new name, an in
// point ten frames later and a marker; the last clip of the document is taken out.
void editLikeAnEditor(const platform::XmlDocument& document)
{
    // The parentheses make [1] mean the first match in the whole document; without them it would
    // be the first under each parent. A clip without an in element gives NaN, which is not greater
    // than 0, so it is passed over like one whose in is 0 or -1.
    const std::string edited = "(//clipitem[number(in) > 0])[1]";
    const std::vector<platform::XmlNode> clips = document.node().nodesForXPath(edited).nodes;
    // Both clips are looked up before anything is changed, so the check at the end compares nodes
    // of the same, still intact tree.
    const std::vector<platform::XmlNode> last = document.node().nodesForXPath("(//clipitem)[last()]").nodes;
    if (!clips.empty()) {
        const platform::XmlNode clip = clips.front();
        // Adding ten keeps the in point above 0, so the expression in edited still selects this
        // clip when the name is set next. With an in of 921 at 25 frames a second, 00:00:36:21
        // becomes 931, or 00:00:37:06.
        setText(document, edited + "/in", std::to_string(std::stoi(clip.firstChildNamed("in").stringValue()) + 10));
        // Only an existing name is replaced; a clip without one gets no name element, and so no
        // rename to report.
        if (clip.firstChildNamed("name"))
            setText(document, edited + "/name", "Renamed by the test");
        // The fragment is parsed in the context of the clip so that its nodes belong to the same
        // document, and xmlAddChild then hands them to the tree, which frees them. The marker's in
        // of 0 is worded as the start timecode of the sequence, such as 01:00:00:16 for Sequence
        // 1.
        xmlAddChild(
            clip.raw(),
            parsedFragment(clip.raw(), "<marker><name>Added by the test</name><in>0</in><out>-1</out></marker>"));
    }
    // When the edited clip is also the last one it stays, or its edits would vanish with it.
    // Without an edited clip the last is still removed, which is why a sample can expect a single
    // removal line, as Fade inn.xml does.
    if (!last.empty() && (clips.empty() || last.front() != clips.front()))
        removeNode(last.front());
}

// Shared by the tests that loop over every sample. Members are built in the order written and
// destroyed in reverse, so that order matters here.
class SampleTest : public testing::Test {
protected:
    void SetUp() override { REQUIRE_SAMPLE(testpaths::xmemlSamplesDir()); }

    // First, so that the throwaway home exists before the other members are built and outlasts
    // them.
    TempHome m_home;
    reelkeep::LoggingWindowBridge m_window;
    reelkeep::QuietProgress m_progress;
    reelkeep::LastDocumentMemo m_memo;
    // Takes the window and the memo in its constructor, so both must be declared above it.
    reelkeep::PairChangelist m_changelists{m_window, m_memo};
};

// The same path is given as newer and as older version. "No change" is the answer for identical
// documents; "No notable changes" would mean that a difference was seen but not worded, and fails
// here.
TEST_F(SampleTest, everySampleComparedWithItselfHasNoChange)
{
    for (const fs::path& sample : testpaths::xmemlSampleFiles()) {
        const std::optional<reelkeep::VersionRecord> record =
            m_changelists.changelistForFile(sample.string(), sample.string(), m_progress);
        // Fatal, because the record is dereferenced next; it also ends the loop, leaving the
        // remaining samples unchecked.
        ASSERT_TRUE(record) << sample;
        EXPECT_EQ(record->changelist, std::vector<std::string>{"No change"}) << sample;
    }
}

// Covers samples that have no row in kEditedSamples: it asks for a changelist other than "No
// change", not for particular lines. The runner uses its default, the aligned method, and compare
// also checks that digests and the choice of parser leave the lines as they are.
TEST_F(SampleTest, everyEditedSampleGetsAChangelist)
{
    ComparisonRunner runner;
    for (const fs::path& sample : testpaths::xmemlSampleFiles()) {
        const std::string xml = readAll(sample);
        const platform::XmlDocument older = parsed(xml);
        // A second parse, not a second handle, so that editing the newer tree leaves the older one
        // alone.
        const platform::XmlDocument newer = parsed(xml);
        editLikeAnEditor(newer);
        const std::optional<Lines> lines = runner.compare(older, newer);
        ASSERT_TRUE(lines) << sample;
        EXPECT_FALSE(lines->empty()) << sample;
        EXPECT_NE(lines->front(), "No change") << sample;
    }
}

// One sample and the exact lines, in order, that editLikeAnEditor must produce. The first list
// holds for both methods unless alignedExpected is set.
struct SampleCase {
    std::string sample;
    Lines expected;
    // Where the aligned comparison reads the pair otherwise; the table says why.
    std::optional<Lines> alignedExpected = std::nullopt;
};

// GoogleTest finds this overload by the argument's type and prints the sample's name for a failing
// case instead of the bytes of the struct.
void PrintTo(const SampleCase& sample, std::ostream* out) { *out << sample.sample; }

class EditedSamples : public testing::TestWithParam<SampleCase> {};

TEST_P(EditedSamples, getTheLinesOfTheEdits)
{
    const fs::path sample = testpaths::xmemlSamplesDir() / GetParam().sample;
    REQUIRE_SAMPLE(sample);
    const std::string xml = readAll(sample);
    const platform::XmlDocument older = parsed(xml);
    const platform::XmlDocument newer = parsed(xml);
    // Edited once, before the loop: the comparison takes both documents as const, so the two
    // methods read the same pair.
    editLikeAnEditor(newer);
    for (const reelkeep::ComparisonMethod method : kBothMethods) {
        ComparisonRunner runner(method);
        const bool aligned = method == reelkeep::ComparisonMethod::Aligned && GetParam().alignedExpected;
        // The result is an optional, and an empty optional equals no list, so a comparison that
        // gives up cannot pass for one with no lines.
        EXPECT_EQ(runner.compare(older, newer), aligned ? *GetParam().alignedExpected : GetParam().expected)
            << comparisonMethodName(method);
    }
}

// clang-format off
const SampleCase kEditedSamples[] = {
    {"2005.xml", {
        "Name changed to Renamed by the test",
        "In Point of clip Renamed by the test changed from 00:00:36:21 to 00:00:37:06 (+10)",
        "New marker Added by the test added to video clip Renamed by the test for sequence 2005-FERIDG at 00:00:00:00",
        "Clip Applaus noe hoi.wav removed"}},
    // The designed walk loses the removed last clip: its UUID stays in the newer document's item histories.
    {"DNPR63700211 Bare musikk-timeline.xml", {
        "SCD072839.wav clip name changed to Renamed by the test",
        "In Point of clip Renamed by the test changed from 00:01:41:15 to 00:01:42:00 (+10)",
        "New marker Added by the test added to audio clip Renamed by the test for sequence Arbeidssekvens 1 at 00:00:00:00"},
     Lines{
        "SCD072839.wav clip name changed to Renamed by the test",
        "In Point of clip Renamed by the test changed from 00:01:41:15 to 00:01:42:00 (+10)",
        "New marker Added by the test added to audio clip Renamed by the test for sequence Arbeidssekvens 1 at 00:00:00:00",
        "Clip SCD048720.wav removed"}},
    {"Final Cut Pro XMEML.xml", {
        "Name changed to Renamed by the test",
        "In Point of clip Renamed by the test changed from 01:00:09:05 to 01:00:09:15 (+10)",
        "New marker Added by the test added to video clip Renamed by the test for sequence Sequence 1 at 01:00:00:16",
        "Clip DuaLipa.mp4 removed"}},
    {"kdenlive_example_from_fcp.xml", {
        "Name changed to Renamed by the test",
        "In Point of clip Renamed by the test changed from 00:36:55;25 to 00:36:56;05 (+10)",
        "New marker Added by the test added to video clip Renamed by the test for sequence Challenges_v004 at 00:00:00;00",
        "Clip Jester Jesters Goes Viral s01e23 Bad Memory and the Waters of March.mp4 removed"}},
    {"melkekartong master v7.xml", {
        "Name changed to Renamed by the test",
        "In Point of clip Renamed by the test changed from 00:02:17:10 to 00:02:17:20 (+10)",
        "New marker Added by the test added to video clip Renamed by the test for sequence melkekartong master v7 at 00:00:00:00",
        "Clip Kom mono_6.wav removed",
        "File Kom mono_6.wav removed"}},
    {"Fade inn.xml", {"Clip AUXMP_RSM014012_SIGNS_OF_LIFE.wav removed"}},
    // A sequence without a UUID is the same sequence to the aligned comparison when its name is.
    {"Final Cut Pro XMEML 2.xml", {"Backup sequence changed to Timeline 1 (Resolve)"}, Lines{
        "Name changed to Renamed by the test",
        "In Point of clip Renamed by the test changed from 01:00:05:06 to 01:00:05:16 (+10)",
        "New marker Added by the test added to video clip Renamed by the test for sequence Timeline 1 (Resolve) at 01:00:00:00",
        "Clip 2021-04-17_15-01-18.mp4 removed"}},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(Samples, EditedSamples, testing::ValuesIn(kEditedSamples),
                         [](const testing::TestParamInfo<SampleCase>& info) {
                             std::string name;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and requires them to be unique: "2005.xml" becomes
                             // "2005_xml". Two samples that differ only in punctuation would
                             // clash. The cast is needed because isalnum is undefined for negative
                             // char values, which bytes of non-ASCII names can be.
                             for (char c : info.param.sample)
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// Pairs of real exports between which the editor made one change. The exporting program renumbers
// its ids at every export, so the items of the older export are also reported as removed.
struct SamplePair {
    std::string older;
    std::string newer;
    // The designed walk's lines, including the removals caused by renumbering. Every row of
    // kSamplePairs is built by renumbered, which fills both lists.
    Lines expected;
    // The aligned comparison matches the renumbered items and so reports none of them as removed.
    std::optional<Lines> alignedExpected = std::nullopt;
};

void PrintTo(const SamplePair& pair, std::ostream* out) { *out << pair.older << " -> " << pair.newer; }

class SamplePairs : public testing::TestWithParam<SamplePair> {};

// Nothing is edited here; the differences are those between the two files. In the clip mixer pair,
// for instance, 00:02:24:06 is frame 3606 and 00:02:00:00 is frame 3000 at 25 frames a second,
// hence the (-606).
TEST_P(SamplePairs, getTheLinesOfTheEditorsChange)
{
    const fs::path older = testpaths::xmemlSamplesDir() / GetParam().older;
    const fs::path newer = testpaths::xmemlSamplesDir() / GetParam().newer;
    // Both files are checked before either is read, since readAll would turn a missing one into
    // empty text.
    REQUIRE_SAMPLE(older);
    REQUIRE_SAMPLE(newer);
    for (const reelkeep::ComparisonMethod method : kBothMethods) {
        ComparisonRunner runner(method);
        const bool aligned = method == reelkeep::ComparisonMethod::Aligned && GetParam().alignedExpected;
        EXPECT_EQ(runner.compare(parsed(readAll(older)), parsed(readAll(newer))),
                  aligned ? *GetParam().alignedExpected : GetParam().expected)
            << comparisonMethodName(method);
    }
}

// Must stay above kSamplePairs: these constants are initialized in the order they are defined, and
// the table's rows copy this list while they are being built. The clip and file lines appear twice
// because only equal lines directly after one another are merged, and here they alternate.
const Lines kRenumberedItems{
    "Sequence Sequence 03 removed",
    "Clip AUXMP_RSM014012_SIGNS_OF_LIFE.wav removed",
    "File AUXMP_RSM014012_SIGNS_OF_LIFE.wav removed",
    "Clip AUXMP_RSM014012_SIGNS_OF_LIFE.wav removed",
    "File AUXMP_RSM014012_SIGNS_OF_LIFE.wav removed",
};

// The designed walk's lines, then the renumbered items it takes for removed; the aligned comparison
// gives the lines alone.
SamplePair renumbered(std::string older, std::string newer, Lines designed, Lines aligned)
{
    // The removals come after all other lines, and the lists are compared in order. One designed
    // line thus becomes six, as for enabled.xml to disabled.xml, and an empty list becomes these
    // five alone.
    designed.insert(designed.end(), kRenumberedItems.begin(), kRenumberedItems.end());
    return {std::move(older), std::move(newer), std::move(designed), std::move(aligned)};
}

// For pairs where both methods word the change alike: the same lines are copied into both lists,
// and only the designed copy gets the removals appended.
SamplePair renumbered(std::string older, std::string newer, const Lines& lines)
{
    return renumbered(std::move(older), std::move(newer), lines, lines);
}

// clang-format off
const SamplePair kSamplePairs[] = {
    renumbered("Fade inn.xml", "Fade ut.xml", {
        "Level set to 0 for Audio Levels Filter",
        "Keyframe at 0 set to 0.99763 for filter Audio Levels on clip AUXMP_RSM014012_SIGNS_OF_LIFE.wav",
        "When set to 1500 for Audio Levels Filter",
        "Keyframe at 3000 set to 0 for filter Audio Levels on clip AUXMP_RSM014012_SIGNS_OF_LIFE.wav",
        "Level set to 0 for Audio Levels Filter",
        "Keyframe at 0 set to 0.99763 for filter Audio Levels on clip AUXMP_RSM014012_SIGNS_OF_LIFE.wav",
        "When set to 1500 for Audio Levels Filter",
        "Keyframe at 3000 set to 0 for filter Audio Levels on clip AUXMP_RSM014012_SIGNS_OF_LIFE.wav"}),
    // Both channels of the stereo clip give the same line, which is listed once.
    renumbered("enabled.xml", "disabled.xml", {"Clip AUXMP_RSM014012_SIGNS_OF_LIFE.wav disabled"}),
    // The aligned comparison tells the Audio Levels filter replaced by Gain, and the out point's
    // mirror in Premiere's ticks goes with the end point's line.
    renumbered("clipmixerjustert -12dB.xml", "gain-12dB.xml", {
        "Sequence 03 sequence duration changed from 00:02:24:06 to 00:02:00:00 (-606)",
        "End point of audio clip AUXMP_RSM014012_SIGNS_OF_LIFE.wav changed from 00:02:24:06 to 00:02:00:00 (-606)",
        "PproTicksOut changed to 30481920000000",
        "New filter added: Gain",
        "End point of audio clip AUXMP_RSM014012_SIGNS_OF_LIFE.wav changed from 00:02:24:06 to 00:02:00:00 (-606)",
        "PproTicksOut changed to 30481920000000",
        "New filter added: Gain"}, {
        "Sequence 03 sequence duration changed from 00:02:24:06 to 00:02:00:00 (-606)",
        "End point of audio clip AUXMP_RSM014012_SIGNS_OF_LIFE.wav changed from 00:02:24:06 to 00:02:00:00 (-606)",
        "Filter Audio Levels removed from clip AUXMP_RSM014012_SIGNS_OF_LIFE.wav at 00:00:00:00 on audio track 1",
        "New filter added for clip AUXMP_RSM014012_SIGNS_OF_LIFE.wav: Gain",
        "End point of audio clip AUXMP_RSM014012_SIGNS_OF_LIFE.wav changed from 00:02:24:06 to 00:02:00:00 (-606)",
        "Filter Audio Levels removed from clip AUXMP_RSM014012_SIGNS_OF_LIFE.wav at 00:00:00:00 on audio track 2",
        "New filter added for clip AUXMP_RSM014012_SIGNS_OF_LIFE.wav: Gain"}),
    // A filter replaced by a built-in effect is told as well.
    renumbered("gain-12dB.xml", "enabled.xml", Lines{}, {
        "Filter Gain removed from clip AUXMP_RSM014012_SIGNS_OF_LIFE.wav at 00:00:00:00 on audio track 1",
        "New filter added for clip AUXMP_RSM014012_SIGNS_OF_LIFE.wav: Audio Levels",
        "Filter Gain removed from clip AUXMP_RSM014012_SIGNS_OF_LIFE.wav at 00:00:00:00 on audio track 2",
        "New filter added for clip AUXMP_RSM014012_SIGNS_OF_LIFE.wav: Audio Levels"}),
    renumbered("enabled.xml", "gain-12dB.xml", {"New filter added: Gain", "New filter added: Gain"}, {
        "Filter Audio Levels removed from clip AUXMP_RSM014012_SIGNS_OF_LIFE.wav at 00:00:00:00 on audio track 1",
        "New filter added for clip AUXMP_RSM014012_SIGNS_OF_LIFE.wav: Gain",
        "Filter Audio Levels removed from clip AUXMP_RSM014012_SIGNS_OF_LIFE.wav at 00:00:00:00 on audio track 2",
        "New filter added for clip AUXMP_RSM014012_SIGNS_OF_LIFE.wav: Gain"}),
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(Samples, SamplePairs, testing::ValuesIn(kSamplePairs),
                         [](const testing::TestParamInfo<SamplePair>& info) {
                             // Both file names go in, in order, so the same two exports compared
                             // in either direction get different names:
                             // "enabled_xml_to_gain_12dB_xml" and "gain_12dB_xml_to_enabled_xml".
                             std::string name;
                             for (char c : info.param.older + "_to_" + info.param.newer)
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// Each sample is damaged in two ways, and each damaged file is paired with the intact sample, once
// as the newer version and once as the older, so the message shows which side failed to load.
TEST_F(SampleTest, damagedSamplesGiveTheLoadMessagesAndNoRecord)
{
    const fs::path folder = m_home.path() / "Versions";
    // Opening a file for writing does not create its folder. The damaged copies go into the
    // throwaway home, and the samples themselves are only read.
    fs::create_directories(folder);
    std::vector<std::string> failures;
    // The observer keeps a reference to the local list, so comparisons that may fail must run
    // before this body ends.
    m_changelists.setFailureObserver(
        [&failures](const reelkeep::ChangelistFailure& failed) { failures.push_back(failed.failure.text()); });
    for (const fs::path& sample : testpaths::xmemlSampleFiles()) {
        const std::string xml = readAll(sample);
        const fs::path truncated = folder / "Film.00002.xml";
        // Half of the text leaves the root element unclosed. The stream is a temporary, so the
        // file is flushed and closed at the end of this statement, before the comparison opens it.
        std::ofstream(truncated, std::ios::binary) << xml.substr(0, xml.size() / 2);
        std::string damaged = xml;
        // The length is given because the literal starts with a zero byte, where the string would
        // otherwise end, empty. Four bytes replace four, so the size stays; neither the zero byte
        // nor 0xFF can occur in XML encoded as UTF-8.
        damaged.replace(damaged.size() / 2, 4, std::string("\0<\xff&", 4));
        const fs::path garbled = folder / "Film.00001.xml";
        std::ofstream(garbled, std::ios::binary) << damaged;

        // The list is emptied for each sample, so the check below sees just the messages of its
        // two calls.
        failures.clear();
        EXPECT_EQ(m_changelists.changelistForFile(truncated.string(), sample.string(), m_progress), std::nullopt)
            << sample;
        // The newer file comes first in the arguments, so here the older version is the damaged
        // one and the message names the previous document.
        EXPECT_EQ(m_changelists.changelistForFile(sample.string(), garbled.string(), m_progress), std::nullopt)
            << sample;
        // Exactly one message per call, in the order of the calls; a second report of the same
        // failure would break this as well.
        EXPECT_EQ(failures, (Lines{"Unable to load XML document", "Unable to load prev XML document"})) << sample;
    }
}

} // namespace
} // namespace changestest
