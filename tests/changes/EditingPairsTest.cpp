// Real exports edited as an editor would: clips moved or written in another order, a sequence
// renamed. The pairs of fixtures of the same kinds are in the comparison's regressions table.

#include "ComparisonHarness.h"

#include <libxml/tree.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace changestest {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<platform::XmlNode> nodes(const platform::XmlDocument& document, const std::string& xpath)
{
    return document.node().nodesForXPath(xpath).nodes;
}

// The first two neighbouring clip items of a track that both stand at a place in the timeline (a
// start or end of -1 leaves it to a transition).
std::pair<platform::XmlNode, platform::XmlNode> firstTwoPlacedClips(const platform::XmlDocument& document)
{
    const auto placed = [](platform::XmlNode clip) {
        return clip.hasName("clipitem") && std::stol(clip.firstChildNamed("start").stringValue()) >= 0 &&
               std::stol(clip.firstChildNamed("end").stringValue()) >= 0;
    };
    for (const platform::XmlNode track : nodes(document, "//track")) {
        platform::XmlNode previous;
        for (platform::XmlNode child = track.firstChild(); child; child = child.nextSibling()) {
            if (!child.isElement())
                continue;
            if (previous && placed(previous) && placed(child))
                return {previous, child};
            previous = child;
        }
    }
    ADD_FAILURE() << "no track of two placed clips";
    return {};
}

// The clip items of the first track that holds at least two.
std::vector<platform::XmlNode> clipsOfFirstTrack(const platform::XmlDocument& document)
{
    for (const platform::XmlNode track : nodes(document, "//track")) {
        std::vector<platform::XmlNode> clips;
        for (platform::XmlNode child = track.firstChild(); child; child = child.nextSibling()) {
            if (child.isElement() && child.hasName("clipitem"))
                clips.push_back(child);
        }
        if (clips.size() >= 2)
            return clips;
    }
    ADD_FAILURE() << "no track of two clips";
    return {};
}

void setTiming(platform::XmlNode clip, const char* name, long value)
{
    xmlNodeSetContent(clip.firstChildNamed(name).raw(),
                      reinterpret_cast<const xmlChar*>(std::to_string(value).c_str()));
}

long timing(platform::XmlNode clip, const char* name) { return std::stol(clip.firstChildNamed(name).stringValue()); }

// Two neighbouring clips change places in the timeline and in the file, keeping their lengths and
// what lies between them.
void swapFirstTwoClips(const platform::XmlDocument& document)
{
    const auto [first, second] = firstTwoPlacedClips(document);
    if (!first)
        return;
    const long start = timing(first, "start");
    const long end = timing(second, "end");
    const long firstLength = timing(first, "end") - start;
    setTiming(second, "end", start + timing(second, "end") - timing(second, "start"));
    setTiming(second, "start", start);
    setTiming(first, "start", end - firstLength);
    setTiming(first, "end", end);
    xmlUnlinkNode(second.raw());
    xmlAddPrevSibling(first.raw(), second.raw());
}

// The clips of the track written in the opposite order; the timeline is the same.
void reverseClipsInTheFile(const platform::XmlDocument& document)
{
    const std::vector<platform::XmlNode> clips = clipsOfFirstTrack(document);
    xmlNode* last = clips.back().raw();
    for (auto clip = clips.rbegin() + 1; clip != clips.rend(); ++clip) {
        xmlUnlinkNode(clip->raw());
        xmlAddNextSibling(last, clip->raw());
        last = clip->raw();
    }
}

// The sequence gets another name and the first clip with an in point an in point ten frames later.
void renameSequenceAndMoveAnInPoint(const platform::XmlDocument& document)
{
    setText(document, "//sequence/name", "Renamed by the test");
    const std::string clip = "(//clipitem[number(in) > 0])[1]";
    const platform::XmlNode in = single(document, clip + "/in");
    setText(document, clip + "/in", std::to_string(std::stol(in.stringValue()) + 10));
}

struct SampleEdit {
    std::string sample;
    std::string description;
    std::function<void(const platform::XmlDocument&)> edit;
    Lines expected;
};

void PrintTo(const SampleEdit& edit, std::ostream* out) { *out << edit.sample << ": " << edit.description; }

// clang-format off
const SampleEdit kSampleEdits[] = {
    {"DNPR63700211 Bare musikk-timeline.xml", "swap", swapFirstTwoClips, {
        "Start point of audio clip SCD047307.wav changed from 00:03:19:14 to 00:03:07:21 (-293)",
        "End point of audio clip SCD047307.wav changed from 00:03:29:22 to 00:03:18:04 (-293)",
        "Start point of audio clip SCD078015 changed from 00:03:07:21 to 00:03:19:06 (+285)",
        "End point of audio clip SCD078015 changed from 00:03:18:12 to 00:03:29:22 (+285)"}},
    {"DNPR63700211 Bare musikk-timeline.xml", "reorder", reverseClipsInTheFile, {"No notable changes"}},
    {"premiere_example.xml", "swap", swapFirstTwoClips, {
        "Start point of video clip sc01_sh020_anim.mov changed from 00:00:05:15 to 00:00:00:13 (-152)",
        "End point of video clip sc01_sh020_anim.mov changed from 00:00:10:22 to 00:00:05:20 (-152)",
        "Start point of video clip sc01_sh010_anim.mov changed from 00:00:00:13 to 00:00:07:12 (+209)",
        "End point of video clip sc01_sh010_anim.mov changed from 00:00:03:23 to 00:00:10:22 (+209)"}},
    {"premiere_example.xml", "reorder", reverseClipsInTheFile, {"No notable changes"}},
    {"test_XML_export_resolve.xml", "swap", swapFirstTwoClips, {
        "Start point of video clip 203_04_shot_38c.mov changed from 01:00:12:07 to 01:00:00:00 (-295)",
        "End point of video clip 203_04_shot_38c.mov changed from 01:00:22:19 to 01:00:10:12 (-295)",
        "Start point of video clip 203_04_shot_31a.mov changed from 01:00:00:00 to 01:00:17:00 (+408)",
        "End point of video clip 203_04_shot_31a.mov changed from 01:00:05:19 to 01:00:22:19 (+408)"}},
    {"test_XML_export_resolve.xml", "reorder", reverseClipsInTheFile, {"No notable changes"}},
    // Exports without UUIDs: the only sequence of each version is the same one under a new name.
    {"Final Cut Pro XMEML.xml", "rename", renameSequenceAndMoveAnInPoint, {
        "Sequence 1 sequence name changed to Renamed by the test",
        "In Point of clip DuaLipa.mp4 changed from 01:00:09:05 to 01:00:09:15 (+10)"}},
    {"Final Cut Pro XMEML 3.xml", "rename", renameSequenceAndMoveAnInPoint, {
        "\u5927\u592a\u5e73\u6d0b - S01E01 - \u6fc0\u60c5 (Resolve) sequence name changed to Renamed by the test",
        "In Point of clip [orion origin] Spy x Family [10] [H265 AAC] [1080p+] [GB]-00.00.00.000-00.00.39.909.mp4 "
        "changed from 00:00:00:24 to 00:00:01:09 (+10)"}},
    {"hiero_xml_export.xml", "rename", renameSequenceAndMoveAnInPoint, {
        "hiero_xml_export sequence name changed to Renamed by the test",
        "In Point of clip / changed from 04:46:40:00 to 04:46:40:10 (+10)"}},
};
// clang-format on

class EditedSamplePairs : public testing::TestWithParam<SampleEdit> {};

TEST_P(EditedSamplePairs, getTheLinesOfTheEdit)
{
    const fs::path sample = testpaths::xmemlSamplesDir() / GetParam().sample;
    REQUIRE_SAMPLE(sample);
    const std::string xml = readAll(sample);
    const platform::XmlDocument older = parsed(xml);
    const platform::XmlDocument newer = parsed(xml);
    GetParam().edit(newer);
    ComparisonRunner runner;
    EXPECT_EQ(runner.compare(older, newer), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Samples, EditedSamplePairs, testing::ValuesIn(kSampleEdits),
                         [](const testing::TestParamInfo<SampleEdit>& info) {
                             std::string name;
                             for (char c : info.param.sample + "_" + info.param.description)
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

} // namespace
} // namespace changestest
