// The node helpers run for nearly every node of two documents, so each must cost time in proportion
// to the depth of its node or the size of the node's own subtree, never to the size of the document.
//
// Documents of 1, 3 and 9 copies of the sequence of a large real export (about 4, 11 and 34 MB) are
// parsed once; every helper then runs on the same node of the first copy. Flat times across the
// copies show independence of the document's size; the depth and subtree runs show what the time
// does follow. A whole-document query is measured alongside as the contrast.

#include "foundation/Progress.h"
#include "support/LoggingWindowBridge.h"
#include "changes/wording/ChangeWording.h"
#include "changes/wording/NodeHelpers.h"
#include "platform/xml/XmlDocument.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace {

using platform::XmlDocument;
using platform::XmlNode;

const char* const kSample = REELKEEP_XMEML_SAMPLES_DIR "/2005.xml";

std::string readSample()
{
    std::ifstream in(kSample, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The sample with the content of its root element repeated.
std::string repeated(const std::string& xml, int copies)
{
    const std::size_t rootStart = xml.find("<xmeml");
    const std::size_t contentStart = xml.find('>', rootStart) + 1;
    const std::size_t contentEnd = xml.rfind("</xmeml>");
    std::string result = xml.substr(0, contentStart);
    for (int copy = 0; copy < copies; ++copy)
        result.append(xml, contentStart, contentEnd - contentStart);
    result += "</xmeml>\n";
    return result;
}

const XmlDocument* documentWithCopies(int copies)
{
    static std::map<int, std::unique_ptr<XmlDocument>> documents;
    auto& document = documents[copies];
    if (!document) {
        static const std::string sample = readSample();
        if (sample.empty())
            return nullptr;
        platform::Result<XmlDocument> parsed = XmlDocument::parse(repeated(sample, copies), {.dropBlankText = true});
        if (parsed)
            document = std::make_unique<XmlDocument>(std::move(*parsed));
    }
    return document.get();
}

// The in point of the last clip item of the first sequence: deep in the tree, with much of the
// document after it.
struct Target {
    XmlNode clip;
    XmlNode inPoint;
};

std::optional<Target> targetIn(const XmlDocument& document)
{
    const XmlNode sequence = document.rootElement().firstChildNamed("sequence");
    const platform::XPathResult clips = sequence.nodesForXPath(".//clipitem[in]");
    if (clips.nodes.empty())
        return std::nullopt;
    const XmlNode clip = clips.nodes.back();
    return Target{clip, clip.firstChildNamed("in")};
}

template <class Body> void runOnTarget(benchmark::State& state, Body body)
{
    const XmlDocument* document = documentWithCopies(static_cast<int>(state.range(0)));
    const std::optional<Target> target = document ? targetIn(*document) : std::nullopt;
    if (!target) {
        state.SkipWithError("sample 2005.xml not found beside the checkout");
        return;
    }
    for (auto _ : state)
        body(*target);
    state.counters["documentMB"] = static_cast<double>(state.range(0)) * 3.8;
}

void nameForClip(benchmark::State& state)
{
    runOnTarget(state, [](const Target& t) { benchmark::DoNotOptimize(reelkeep::nameForNode(t.clip)); });
}

void identityOfClip(benchmark::State& state)
{
    runOnTarget(state, [](const Target& t) {
        benchmark::DoNotOptimize(reelkeep::idForNode(t.clip));
        benchmark::DoNotOptimize(reelkeep::uuidForNode(t.clip));
        benchmark::DoNotOptimize(reelkeep::typeOfNode(t.clip));
    });
}

void uuidHistoryOfClip(benchmark::State& state)
{
    runOnTarget(state, [](const Target& t) { benchmark::DoNotOptimize(reelkeep::uuidHistoryForNode(t.clip)); });
}

void parentWithName(benchmark::State& state)
{
    runOnTarget(state,
                [](const Target& t) { benchmark::DoNotOptimize(reelkeep::nodeParentWithName(t.inPoint, "sequence")); });
}

void nextSiblingAndRealign(benchmark::State& state)
{
    runOnTarget(state, [](const Target& t) {
        benchmark::DoNotOptimize(reelkeep::nextSiblingForNode(t.clip));
        benchmark::DoNotOptimize(reelkeep::nextBaseNode(t.inPoint, t.clip));
    });
}

void timecode(benchmark::State& state)
{
    runOnTarget(state, [](const Target& t) {
        benchmark::DoNotOptimize(reelkeep::timecodeFromFrames(t.inPoint.stringValue(), t.inPoint));
        benchmark::DoNotOptimize(reelkeep::startTimeForNode(t.clip));
    });
}

void xpathOfNode(benchmark::State& state)
{
    runOnTarget(state, [](const Target& t) { benchmark::DoNotOptimize(t.inPoint.xpath()); });
}

void wordingOfInPoint(benchmark::State& state)
{
    reelkeep::QuietProgress progress;
    reelkeep::LoggingWindowBridge window;
    const reelkeep::ChangeWording wording(progress, window);
    const reelkeep::IndexedStringList uuids(std::vector<std::string>(50'000, "UUID"));
    runOnTarget(state, [&](const Target& t) {
        benchmark::DoNotOptimize(
            wording.changeStringFromNode(t.inPoint, "in", "1500", t.clip, "clipitem", t.inPoint, "1000", uuids, uuids));
    });
}

void queryOnClipSubtree(benchmark::State& state)
{
    runOnTarget(state, [](const Target& t) {
        benchmark::DoNotOptimize(reelkeep::stringValueArrayForXPath(".//name", t.clip));
    });
}

// The contrast: a query over the whole document grows with it.
void queryOnWholeDocument(benchmark::State& state)
{
    runOnTarget(state, [](const Target& t) {
        benchmark::DoNotOptimize(reelkeep::stringValueArrayForXPath("//marker/name[1]", t.clip.document()));
    });
}

// Depth: the ancestor walk from the innermost of d nested elements, which finds no match. The real
// sample is only a dozen levels deep, so the nesting is made up.
void parentWithNameByDepth(benchmark::State& state)
{
    const int depth = static_cast<int>(state.range(0));
    std::string xml;
    for (int level = 0; level < depth; ++level)
        xml += "<level>";
    for (int level = 0; level < depth; ++level)
        xml += "</level>";
    const platform::Result<XmlDocument> document = XmlDocument::parse(xml, {});
    if (!document) {
        state.SkipWithError(document.failure().text().c_str());
        return;
    }
    XmlNode innermost = document->rootElement();
    while (innermost.firstChild())
        innermost = innermost.firstChild();
    for (auto _ : state)
        benchmark::DoNotOptimize(reelkeep::nodeParentWithName(innermost, "nothing"));
    state.counters["depth"] = depth;
}

// Subtree: a descendant search that finds nothing visits the whole subtree of the item.
void nameSearchBySubtree(benchmark::State& state)
{
    const XmlDocument* document = documentWithCopies(1);
    if (!document) {
        state.SkipWithError("sample 2005.xml not found beside the checkout");
        return;
    }
    // The first element whose subtree holds at least the asked number of nodes.
    const std::size_t wanted = static_cast<std::size_t>(state.range(0));
    XmlNode chosen;
    std::size_t size = 0;
    for (XmlNode node = document->rootElement(); node && !chosen; node = node.nextNode()) {
        if (!node.isElement())
            continue;
        size = node.nodesForXPath(".//node()").nodes.size();
        if (size >= wanted && size < wanted * 4)
            chosen = node;
    }
    if (!chosen) {
        state.SkipWithError("no subtree of that size");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(chosen.firstDescendantNamed("nothing"));
    state.counters["subtreeNodes"] = static_cast<double>(size);
}

BENCHMARK(nameForClip)->Arg(1)->Arg(3)->Arg(9);
BENCHMARK(identityOfClip)->Arg(1)->Arg(3)->Arg(9);
BENCHMARK(uuidHistoryOfClip)->Arg(1)->Arg(3)->Arg(9);
BENCHMARK(parentWithName)->Arg(1)->Arg(3)->Arg(9);
BENCHMARK(nextSiblingAndRealign)->Arg(1)->Arg(3)->Arg(9);
BENCHMARK(timecode)->Arg(1)->Arg(3)->Arg(9);
BENCHMARK(xpathOfNode)->Arg(1)->Arg(3)->Arg(9);
BENCHMARK(wordingOfInPoint)->Arg(1)->Arg(3)->Arg(9);
BENCHMARK(queryOnClipSubtree)->Arg(1)->Arg(3)->Arg(9);
BENCHMARK(queryOnWholeDocument)->Arg(1)->Arg(3)->Arg(9)->Unit(benchmark::kMillisecond);
BENCHMARK(parentWithNameByDepth)->Arg(8)->Arg(32)->Arg(128)->Arg(250);
BENCHMARK(nameSearchBySubtree)->RangeMultiplier(4)->Range(16, 16384);

} // namespace

BENCHMARK_MAIN();
