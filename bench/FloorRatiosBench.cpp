// How Reelkeep's comparisons compare with the floor, libxml2 parsing the same files and nothing else
// ("xmllint --noout" of the files one after the other, in one process), measured in the same run:
//  - reelkeep-diff on an 80 MB pair with 300 edits: time and peak memory, best of three;
//  - reelkeep-diff on one track of N clips that each change a leaf no rule words, N from 2,500 to
//    40,000: time against the floor, and time per clip against that at 2,500 (1.0 is linear);
//  - the first refresh of a history of 200 versions of a 3.8 MB export, on every CPU and confined
//    (as `taskset` does) to 1, 2 and 8, against the sequential parse of the 200 files: time, CPU time,
//    peak memory per worker in trees of one version, and whether all wrote the same cache file.
// The pair, the track of 20,000 clips and the insertion of a clip at its start are also measured
// against the fastest parser's floor: pugixml building both trees on two threads (time), and on one
// (CPU time).
// Goals: at most 0.75 x the floor's time and 1.3 x its memory for the pair, 2.5 x the floor for the
// track at 20,000 clips, 0.5 x the sequential parse for the refresh. Against pugixml: the pair at most
// 1.5 x its time on two threads and 2 x its CPU time on one, the track and the insertion at most 3 x
// its CPU time.

#include "ClipTrackVersions.h"
#include "LargeVersions.h"
#include "changes/changelist/LastDocumentMemo.h"
#include "changes/changelist/PairChangelist.h"
#include "foundation/Progress.h"
#include "history/ChangelistCache.h"
#include "history/ChangelistCacheFile.h"
#include "platform/process/UsableCpus.h"
#include "support/FWLog.h"
#include "support/LoggingWindowBridge.h"

#include "ThrowawayHome.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <thread>

namespace {

using namespace benchsupport;
namespace fs = std::filesystem;

fs::path binDir() { return fs::read_symlink("/proc/self/exe").parent_path(); }

// Runs a program with its output thrown away: its wall time and its peak resident memory.
Measurement runProgram(const std::vector<std::string>& arguments)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    return {secondsSince(start), static_cast<double>(usage.ru_maxrss) / 1024.0, 0, cpuSeconds(usage)};
}

Measurement floorOf(const std::vector<fs::path>& files)
{
    std::vector<std::string> arguments{"xmllint", "--noout"};
    for (const fs::path& file : files) {
        warmUp(file);
        arguments.push_back(file.string());
    }
    return runProgram(arguments);
}

// The fastest parser's floor: pugixml building the trees of the files (whitespace-only text left out,
// as the comparison's parse does) in a child, each file on a thread of its own or all on one thread.
// With embeddedText, each element's text is kept in the element rather than a node of its own: the
// smallest tree pugixml builds, which no XPath reads alike.
Measurement pugixmlFloorOf(const std::vector<fs::path>& files, bool oneThread, bool embeddedText = false)
{
    for (const fs::path& file : files)
        warmUp(file);
    return inChild([&] {
        const auto start = std::chrono::steady_clock::now();
        std::vector<pugi::xml_document> documents(files.size());
        // One flag a file, each written by its own thread only.
        std::vector<char> parsed(files.size(), 0);
        const auto parse = [&](std::size_t index) {
            const unsigned options = pugi::parse_default | (embeddedText ? pugi::parse_embed_pcdata : 0);
            parsed[index] = bool(documents[index].load_file(files[index].c_str(), options));
        };
        if (oneThread) {
            for (std::size_t index = 0; index < files.size(); ++index)
                parse(index);
        } else {
            std::vector<std::thread> threads;
            for (std::size_t index = 0; index < files.size(); ++index)
                threads.emplace_back(parse, index);
            for (std::thread& thread : threads)
                thread.join();
        }
        return Measurement{secondsSince(start), 0, double(std::count(parsed.begin(), parsed.end(), 1)), 0};
    });
}

// The fastest parser's time on two threads and its CPU time on one, each the best of three.
struct PugixmlFloor {
    Measurement twoThreads;
    Measurement oneThread;
};

PugixmlFloor pugixmlFloorOf(const fs::path& older, const fs::path& newer)
{
    PugixmlFloor floor{pugixmlFloorOf({older, newer}, false), pugixmlFloorOf({older, newer}, true)};
    for (int round = 1; round < 3; ++round) {
        const Measurement two = pugixmlFloorOf({older, newer}, false);
        const Measurement one = pugixmlFloorOf({older, newer}, true);
        if (two.seconds < floor.twoThreads.seconds)
            floor.twoThreads = two;
        if (one.cpuSeconds < floor.oneThread.cpuSeconds)
            floor.oneThread = one;
    }
    return floor;
}

void reportAgainstPugixml(benchmark::State& state, const std::string& suffix, const Measurement& reelkeep,
                          const PugixmlFloor& floor)
{
    state.counters["cpuSeconds" + suffix] = reelkeep.cpuSeconds;
    state.counters["pugixmlSeconds" + suffix] = floor.twoThreads.seconds;
    state.counters["pugixmlCpuSeconds" + suffix] = floor.oneThread.cpuSeconds;
    state.counters["pugixmlPeakMB" + suffix] = floor.twoThreads.peakMB;
    // Both files, or the floor is not a parse of them.
    state.counters["pugixmlFilesParsed" + suffix] = std::min(floor.twoThreads.lines, floor.oneThread.lines);
    state.counters["pugixmlTimeRatio" + suffix] = reelkeep.seconds / floor.twoThreads.seconds;
    state.counters["pugixmlCpuRatio" + suffix] = reelkeep.cpuSeconds / floor.oneThread.cpuSeconds;
}

Measurement diff(const fs::path& older, const fs::path& newer)
{
    warmUp(older);
    warmUp(newer);
    return runProgram({(binDir() / "reelkeep-diff").string(), older.string(), newer.string()});
}

// The best time of three runs, with the peak of that run.
template <class Run> Measurement bestOfThree(Run run)
{
    Measurement best = run();
    for (int round = 1; round < 3; ++round) {
        const Measurement next = run();
        if (next.seconds < best.seconds)
            best = next;
    }
    return best;
}

fs::path temporaryFolder()
{
    std::string pattern = (fs::temp_directory_path() / "reelkeep-floor.XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
}

void pairOfLargeVersions(benchmark::State& state)
{
    const Versions versions(80 * 1000 * 1000);
    if (!versions.exist()) {
        state.SkipWithError("the samples were not found beside the checkout");
        return;
    }
    for (auto _ : state) {
        const Measurement reelkeep = bestOfThree([&] { return diff(versions.older(), versions.newer()); });
        const Measurement floor = bestOfThree([&] { return floorOf({versions.older(), versions.newer()}); });
        reportAgainstPugixml(state, "", reelkeep, pugixmlFloorOf(versions.older(), versions.newer()));
        state.SetIterationTime(reelkeep.seconds);
        state.counters["seconds"] = reelkeep.seconds;
        state.counters["peakMB"] = reelkeep.peakMB;
        state.counters["floorSeconds"] = floor.seconds;
        state.counters["floorPeakMB"] = floor.peakMB;
        state.counters["timeRatio"] = reelkeep.seconds / floor.seconds;
        state.counters["memoryRatio"] = reelkeep.peakMB / floor.peakMB;
        // What the memory goal (half the floor's peak) leaves against pugixml's smallest trees of both.
        const Measurement smallest = pugixmlFloorOf({versions.older(), versions.newer()}, false, true);
        state.counters["pugixmlSmallestPeakMB"] = smallest.peakMB;
        state.counters["pugixmlSmallestMemoryRatio"] = smallest.peakMB / floor.peakMB;
    }
}
BENCHMARK(pairOfLargeVersions)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void longTrack(benchmark::State& state)
{
    const fs::path folder = temporaryFolder();
    const fs::path older = folder / "Track.00001.xml";
    const fs::path newer = folder / "Track.00002.xml";
    double perClipAtFirst = 0;
    for (auto _ : state) {
        for (const int clips : {2'500, 5'000, 10'000, 20'000, 40'000}) {
            writeTrack(older, clips, "take");
            writeTrack(newer, clips, "retake");
            const Measurement reelkeep = bestOfThree([&] { return diff(older, newer); });
            const Measurement floor = bestOfThree([&] { return floorOf({older, newer}); });
            const double perClip = reelkeep.seconds / clips;
            if (perClipAtFirst == 0)
                perClipAtFirst = perClip;
            const std::string n = std::to_string(clips);
            state.counters["seconds" + n] = reelkeep.seconds;
            state.counters["timeRatio" + n] = reelkeep.seconds / floor.seconds;
            state.counters["perClipGrowth" + n] = perClip / perClipAtFirst;
            if (clips == 20'000) {
                state.SetIterationTime(reelkeep.seconds);
                reportAgainstPugixml(state, n, reelkeep, pugixmlFloorOf(older, newer));
            }
        }
        // The insertion at the start of the 20,000-clip track.
        writeTrack(older, 20'000, "take");
        writeTrack(newer, 20'000, "take", true);
        const Measurement insertion = bestOfThree([&] { return diff(older, newer); });
        state.counters["insertionSeconds"] = insertion.seconds;
        reportAgainstPugixml(state, "Insertion", insertion, pugixmlFloorOf(older, newer));
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}
BENCHMARK(longTrack)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

constexpr int kHistoryVersions = 200;

// Version k renames the first clip to carry k, so that every pair has a change.
std::vector<fs::path> writeHistory(const fs::path& folder)
{
    const std::string sample = readFile(REELKEEP_XMEML_SAMPLES_DIR "/2005.xml");
    const std::size_t name = sample.find("<name>", sample.find("<clipitem")) + 6;
    std::vector<fs::path> xmlFiles;
    for (int version = 1; version <= kHistoryVersions; ++version) {
        char stem[32];
        std::snprintf(stem, sizeof stem, "History.%05d", version);
        std::ofstream(folder / (std::string(stem) + ".fcp"), std::ios::binary) << "project " << version;
        std::string text = sample;
        // Built piece by piece: GCC 12 warns wrongly about "v" + std::to_string(version).
        std::string mark = std::to_string(version);
        mark.insert(mark.begin(), 'v');
        mark += ' ';
        text.insert(name, mark);
        xmlFiles.push_back(folder / (std::string(stem) + ".xml"));
        std::ofstream(xmlFiles.back(), std::ios::binary) << text;
    }
    return xmlFiles;
}

// Keeps this process to the first `count` of the CPUs it may use; all of them for 0.
void confineToCpus(std::size_t count)
{
    cpu_set_t allowed;
    if (count == 0 || ::sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return;
    cpu_set_t confined;
    CPU_ZERO(&confined);
    for (int cpu = 0; cpu < CPU_SETSIZE && static_cast<std::size_t>(CPU_COUNT(&confined)) < count; ++cpu) {
        if (CPU_ISSET(cpu, &allowed))
            CPU_SET(cpu, &confined);
    }
    ::sched_setaffinity(0, sizeof confined, &confined);
}

// A first refresh in a child with a home of its own, on `cpus` CPUs (0 for all); a copy of the cache
// file it wrote is left in that home as "written.cache.plist".
Measurement refresh(const fs::path& versions, const fs::path& home, std::size_t cpus)
{
    for (const fs::directory_entry& entry : fs::directory_iterator(versions))
        warmUp(entry.path());
    fs::create_directories(home);
    return inChild([&] {
        confineToCpus(cpus);
        ::setenv("HOME", home.c_str(), 1);
        reelkeep::FWLog::createNewLog(std::string("FloorRatiosBench"));
        reelkeep::LoggingWindowBridge window;
        reelkeep::LastDocumentMemo memo;
        reelkeep::PairChangelist records(window, memo);
        reelkeep::ChangelistCache cache(window, records, "bench");
        reelkeep::QuietProgress progress;
        const auto start = std::chrono::steady_clock::now();
        const bool done = cache.cacheForProject(versions.string(), progress).has_value();
        Measurement result{secondsSince(start), 0, done ? 1.0 : 0.0};
        std::error_code ignored;
        fs::copy_file(reelkeep::ChangelistCacheFile::pathForProject(versions.string()).value_or(""),
                      home / "written.cache.plist", ignored);
        reelkeep::FWLog::finishWriting();
        return result;
    });
}

void firstRefreshOfHistory(benchmark::State& state)
{
    const fs::path folder = temporaryFolder();
    const fs::path versions = folder / "History.fcp";
    fs::create_directories(versions);
    const std::vector<fs::path> xmlFiles = writeHistory(versions);
    const fs::path cache = "written.cache.plist";
    for (auto _ : state) {
        const Measurement floor = floorOf(xmlFiles);
        // One version's tree as the floor holds it, over the floor's start-up.
        std::ofstream(folder / "empty.xml") << "<xmeml/>";
        const double treeMB = floorOf({xmlFiles.front()}).peakMB - floorOf({folder / "empty.xml"}).peakMB;
        state.counters["floorSeconds"] = floor.seconds;
        state.counters["floorCpuSeconds"] = floor.cpuSeconds;
        bool sameCacheFiles = true;
        for (const std::size_t cpus : {1, 2, 8, 0}) {
            const std::string n = cpus == 0 ? std::string("All") : std::to_string(cpus);
            const fs::path home = folder / ("cpus" + n);
            const Measurement run = refresh(versions, home, cpus);
            const std::size_t usable = platform::usableCpuCount();
            const std::size_t workers = cpus == 0 ? usable : std::min(cpus, usable);
            state.counters["seconds" + n] = run.seconds;
            state.counters["cpuSeconds" + n] = run.cpuSeconds;
            state.counters["timeRatio" + n] = run.seconds / floor.seconds;
            state.counters["peakMB" + n] = run.peakMB;
            state.counters["treesPerWorker" + n] = run.peakMB / static_cast<double>(workers) / treeMB;
            sameCacheFiles =
                sameCacheFiles && run.lines == 1 && readFile(home / cache) == readFile(folder / "cpus1" / cache);
            if (cpus == 0)
                state.SetIterationTime(run.seconds);
        }
        state.counters["sameCacheFile"] = sameCacheFiles ? 1 : 0;
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}
BENCHMARK(firstRefreshOfHistory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) { return runBenchmarksInThrowawayHome(argc, argv); }
