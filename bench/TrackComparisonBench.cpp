// Reelkeep's own work on a long track, without the parse: the trees of two versions of a track of
// clips are read once, then each iteration measures
//  - the digests and the id and UUID lists every loaded version gets (both versions), and
//  - the comparison of the two trees, as the changelist asks for it,
// for a comment changed in every clip (a fallback line each) and for one clip inserted before the
// first. The argument is the number of clips: the time per clip should not grow with it.

#include "ClipTrackVersions.h"
#include "ThrowawayHome.h"

#include "changes/changelist/DocumentComparison.h"
#include "changes/nodes/IndexedStringList.h"
#include "changes/nodes/NodeQueries.h"
#include "foundation/Progress.h"
#include "platform/xml/XmlSubtreeDigest.h"
#include "support/FWLog.h"
#include "support/LoggingWindowBridge.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

struct LoadedTree {
    platform::XmlDocument document;
    reelkeep::IndexedStringList uuids;
    reelkeep::IndexedStringList ids;
};

platform::XmlDocument parsed(const fs::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    platform::XmlParseError error;
    std::optional<platform::XmlDocument> document =
        platform::XmlDocument::parseFile(fd, {.dropBlankText = true, .readOnly = true}, error);
    ::close(fd);
    return std::move(*document);
}

// What the changelist makes of a parsed tree before comparing it.
LoadedTree loaded(platform::XmlDocument document)
{
    platform::recordSubtreeDigests(document);
    reelkeep::IdentityValues values = reelkeep::uuidAndIDValues(document);
    return {std::move(document), reelkeep::IndexedStringList(std::move(values.uuids)),
            reelkeep::IndexedStringList(std::move(values.ids))};
}

struct TrackPair {
    LoadedTree older;
    LoadedTree newer;
};

TrackPair trackPair(int clips, bool insertion)
{
    std::string pattern = (fs::temp_directory_path() / "reelkeep-track.XXXXXX").string();
    const fs::path folder = ::mkdtemp(pattern.data());
    benchsupport::writeTrack(folder / "Track.00001.xml", clips, "take");
    benchsupport::writeTrack(folder / "Track.00002.xml", clips, insertion ? "take" : "retake", insertion);
    TrackPair pair{loaded(parsed(folder / "Track.00001.xml")), loaded(parsed(folder / "Track.00002.xml"))};
    fs::remove_all(folder);
    return pair;
}

void digestsAndLists(benchmark::State& state)
{
    TrackPair pair = trackPair(static_cast<int>(state.range(0)), false);
    for (auto _ : state) {
        for (LoadedTree* tree : {&pair.older, &pair.newer}) {
            platform::recordSubtreeDigests(tree->document);
            reelkeep::IdentityValues values = reelkeep::uuidAndIDValues(tree->document);
            benchmark::DoNotOptimize(reelkeep::IndexedStringList(std::move(values.uuids)));
            benchmark::DoNotOptimize(reelkeep::IndexedStringList(std::move(values.ids)));
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(digestsAndLists)->Arg(5'000)->Arg(20'000)->Unit(benchmark::kMillisecond);

void comparison(benchmark::State& state, bool insertion)
{
    reelkeep::FWLog::createNewLog(std::string("TrackComparisonBench"));
    const TrackPair pair = trackPair(static_cast<int>(state.range(0)), insertion);
    reelkeep::LoggingWindowBridge window;
    const reelkeep::DocumentComparison comparison(window);
    reelkeep::QuietProgress progress;
    std::size_t lines = 0;
    for (auto _ : state) {
        const auto changelist =
            comparison.changeListForXMLDoc(&pair.newer.document, &pair.older.document, pair.older.uuids, pair.older.ids,
                                           pair.newer.uuids, pair.newer.ids, progress);
        lines = changelist ? changelist->size() : 0;
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    reelkeep::FWLog::finishWriting();
}

void changedCommentInEveryClip(benchmark::State& state) { comparison(state, false); }
BENCHMARK(changedCommentInEveryClip)->Arg(5'000)->Arg(20'000)->Unit(benchmark::kMillisecond);

void clipInsertedAtTheStart(benchmark::State& state) { comparison(state, true); }
BENCHMARK(clipInsertedAtTheStart)->Arg(5'000)->Arg(20'000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return runBenchmarksInThrowawayHome(argc, argv); }
