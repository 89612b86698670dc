// The changelist of a large project: two XMEML documents of about 10 MB and about 80 MB, made by
// repeating real sequences (their ids and UUIDs made unique per copy) with a few hundred edits
// scattered through the newer one: moved in points, renamed clips, added markers, removed clips.
//
// Each iteration measures, in child processes of their own so that each peak is its own:
//  - the whole pair changelist of the newer file against the older one (reading, parsing, the id and
//    UUID lists, the comparison), as the changelist cache asks for it;
//  - libxml2 alone parsing the same two files into trees, both kept until the end.
// The iteration time is the changelist's; the counters give both peaks and the ratios to the parse.
// Each size runs with the aligned comparison and with the designed walk (the label says which).
// Target: at most 3 x the parse time and at most 1.5 x its peak memory.

#include "foundation/Progress.h"
#include "support/LoggingWindowBridge.h"
#include "changes/changelist/ComparisonMethod.h"
#include "changes/changelist/LastDocumentMemo.h"
#include "changes/changelist/PairChangelist.h"
#include "support/FWLog.h"

#include "LargeVersions.h"

#include "ThrowawayHome.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace benchsupport;
namespace fs = std::filesystem;

Measurement changelist(const Versions& versions, reelkeep::ComparisonMethod method)
{
    warmUp(versions.older());
    warmUp(versions.newer());
    return inChild([&] {
        // The log's writer thread must belong to this process, so the log is opened here.
        reelkeep::FWLog::createNewLog(std::string("DocumentComparisonBench"));
        reelkeep::LoggingWindowBridge window;
        reelkeep::LastDocumentMemo memo;
        reelkeep::PairChangelist changelists(window, memo);
        changelists.comparison().setMethod(method);
        reelkeep::QuietProgress progress;
        const auto start = std::chrono::steady_clock::now();
        const auto record =
            changelists.changelistForFile(versions.newer().string(), versions.older().string(), progress);
        Measurement result{secondsSince(start), 0, -1};
        if (record)
            result.lines = static_cast<double>(record->changelist.size());
        reelkeep::FWLog::finishWriting();
        return result;
    });
}

Measurement parseOnly(const Versions& versions)
{
    warmUp(versions.older());
    warmUp(versions.newer());
    return inChild([&] {
        const auto start = std::chrono::steady_clock::now();
        xmlDoc* older = xmlReadFile(versions.older().c_str(), nullptr, XML_PARSE_NOBLANKS | XML_PARSE_NONET);
        xmlDoc* newer = xmlReadFile(versions.newer().c_str(), nullptr, XML_PARSE_NOBLANKS | XML_PARSE_NONET);
        const Measurement result{secondsSince(start), 0, 0};
        xmlFreeDoc(newer);
        xmlFreeDoc(older);
        return result;
    });
}

void changelistOfLargeProject(benchmark::State& state)
{
    const std::size_t megabytes = static_cast<std::size_t>(state.range(0));
    const auto method =
        state.range(1) == 0 ? reelkeep::ComparisonMethod::Aligned : reelkeep::ComparisonMethod::Designed;
    state.SetLabel(std::string(reelkeep::comparisonMethodName(method)));
    const Versions versions(megabytes * 1000 * 1000);
    if (!versions.exist()) {
        state.SkipWithError("the samples were not found beside the checkout");
        return;
    }
    Measurement whole;
    Measurement parse;
    for (auto _ : state) {
        whole = changelist(versions, method);
        parse = parseOnly(versions);
        state.SetIterationTime(whole.seconds);
    }
    state.counters["olderMB"] = static_cast<double>(fs::file_size(versions.older())) / 1e6;
    state.counters["newerMB"] = static_cast<double>(fs::file_size(versions.newer())) / 1e6;
    state.counters["lines"] = whole.lines;
    state.counters["peakMB"] = whole.peakMB;
    state.counters["parseSeconds"] = parse.seconds;
    state.counters["parsePeakMB"] = parse.peakMB;
    state.counters["timeRatio"] = whole.seconds / parse.seconds;
    state.counters["memoryRatio"] = whole.peakMB / parse.peakMB;
}

// The second argument is the comparison: 0 the aligned one, 1 the designed walk.
BENCHMARK(changelistOfLargeProject)
    ->ArgsProduct({{10, 80}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char** argv) { return runBenchmarksInThrowawayHome(argc, argv); }
