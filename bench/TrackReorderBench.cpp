// Clips that change places on a long track: one track of 20,000 clips whose newer version retakes
// the comment of every fourth clip, against the same newer version in which also 5,000 clips moved:
//  - "moved": 2,500 pairs of neighbouring clips swap places in the timeline and in the file (each
//    gets its Start and End point lines);
//  - "reordered": 5,000 clips are written in another order with the same timings (no line of its own).
// Each measures the whole pair changelist in a child process; the counter timeRatio is its time
// against the plain edit's, best of three each. Target: at most 1.5 x.

#include "LargeVersions.h"
#include "changes/changelist/LastDocumentMemo.h"
#include "changes/changelist/PairChangelist.h"
#include "foundation/Progress.h"
#include "support/FWLog.h"
#include "support/LoggingWindowBridge.h"

#include "ThrowawayHome.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <numeric>
#include <vector>

namespace {

using namespace benchsupport;
namespace fs = std::filesystem;

constexpr int kClips = 20'000;
constexpr int kLength = 100;

enum class Reorder { None, Moved, Reordered };

struct Clip {
    int number;
    int start;
};

// The track's clips in file order, each with its place in the timeline.
std::vector<Clip> clipsOf(Reorder reorder)
{
    std::vector<Clip> clips;
    for (int clip = 0; clip < kClips; ++clip)
        clips.push_back({clip + 1, clip * kLength});
    // Every eighth clip and the one after it: 2,500 pairs, 5,000 clips.
    for (int first = 0; first + 1 < kClips; first += 8) {
        if (reorder == Reorder::Moved) {
            std::swap(clips[first].number, clips[first + 1].number);
        } else if (reorder == Reorder::Reordered) {
            std::swap(clips[first], clips[first + 1]);
        }
    }
    return clips;
}

void writeTrack(const fs::path& path, bool newer, Reorder reorder)
{
    std::ofstream out(path, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE xmeml>\n<xmeml version=\"5\">\n"
           "<sequence id=\"sequence-1\"><uuid>5E2C1D4A-0000-4000-8000-000000000002</uuid><name>Long</name>"
           "<media><video><track>\n";
    for (const Clip& clip : clipsOf(reorder)) {
        const bool retaken = newer && clip.number % 4 == 0;
        out << "<clipitem id=\"clipitem-" << clip.number << "\"><name>Clip " << clip.number << "</name>"
            << "<duration>" << kLength << "</duration><in>0</in><out>" << kLength << "</out><start>" << clip.start
            << "</start><end>" << clip.start + kLength << "</end><comments><mastercomment1>"
            << (retaken ? "retake " : "take ") << clip.number << "</mastercomment1></comments></clipitem>\n";
    }
    out << "</track></video></media></sequence></xmeml>\n";
}

Measurement changelist(const fs::path& older, const fs::path& newer)
{
    warmUp(older);
    warmUp(newer);
    return inChild([&] {
        reelkeep::FWLog::createNewLog(std::string("TrackReorderBench"));
        reelkeep::LoggingWindowBridge window;
        reelkeep::LastDocumentMemo memo;
        reelkeep::PairChangelist changelists(window, memo);
        reelkeep::QuietProgress progress;
        const auto start = std::chrono::steady_clock::now();
        const auto record = changelists.changelistForFile(newer.string(), older.string(), progress);
        Measurement result{secondsSince(start), 0, -1};
        if (record)
            result.lines = static_cast<double>(record->changelist.size());
        reelkeep::FWLog::finishWriting();
        return result;
    });
}

Measurement bestOfThree(const fs::path& older, const fs::path& newer)
{
    Measurement best = changelist(older, newer);
    for (int round = 1; round < 3; ++round) {
        const Measurement next = changelist(older, newer);
        if (next.seconds < best.seconds)
            best = next;
    }
    return best;
}

void reorderedTrack(benchmark::State& state)
{
    const Reorder reorder = state.range(0) == 0 ? Reorder::Moved : Reorder::Reordered;
    state.SetLabel(reorder == Reorder::Moved ? "moved" : "reordered");
    std::string pattern = (fs::temp_directory_path() / "reelkeep-reorder.XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const fs::path folder = pattern;
    const fs::path older = folder / "Track.00001.xml";
    const fs::path plain = folder / "Track.00002.xml";
    const fs::path reordered = folder / "Track.00003.xml";
    writeTrack(older, false, Reorder::None);
    writeTrack(plain, true, Reorder::None);
    writeTrack(reordered, true, reorder);
    for (auto _ : state) {
        const Measurement base = bestOfThree(older, plain);
        const Measurement moved = bestOfThree(older, reordered);
        state.SetIterationTime(moved.seconds);
        state.counters["seconds"] = moved.seconds;
        state.counters["plainSeconds"] = base.seconds;
        state.counters["timeRatio"] = moved.seconds / base.seconds;
        state.counters["lines"] = moved.lines;
        state.counters["plainLines"] = base.lines;
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}
BENCHMARK(reorderedTrack)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) { return runBenchmarksInThrowawayHome(argc, argv); }
