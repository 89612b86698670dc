// The search of the version list runs at every keystroke, so its results must come back while the
// user types: under 100 ms for a history of 200 versions. The history is made of real change lines,
// the comparisons of related sample exports, dealt out to 200 versions; a session of edits gives a
// version some tens of lines, a reworked project a thousand. Typing "interview" searches for each
// prefix in turn; the filters then act on what the outline shows.

#include "foundation/Progress.h"
#include "support/LoggingWindowBridge.h"
#include "changes/changelist/LastDocumentMemo.h"
#include "changes/changelist/PairChangelist.h"
#include "history/ChangeLineFilter.h"
#include "history/VersionOutline.h"
#include "history/VersionSearch.h"
#include "support/FWLog.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace reelkeep;

constexpr int kVersions = 200;

// Older and newer export of the same work, as an editor saves them.
const char* const kPairs[][2] = {
    {"Fade inn.xml", "Fade ut.xml"},
    {"Fade ut.xml", "Fade inn og ut.xml"},
    {"0klippJustert.xml", "1klippJustert.xml"},
    {"Ujustert.xml", "clipmixerjustert -12dB.xml"},
    {"Ujustert.xml", "gain-12dB.xml"},
    {"enabled.xml", "disabled.xml"},
    {"tomat master v4 uten gain.xml", "tomat master v4.xml"},
    {"Final Cut Pro XMEML.xml", "Final Cut Pro XMEML 2.xml"},
    {"Final Cut Pro XMEML 2.xml", "Final Cut Pro XMEML 3.xml"},
    {"msub20000112-1.xml", "msub20000112-taco1.xml"},
    {"DNPR63700211 Bare musikk-timeline.xml", "DNPR63700211 Spor i snø.xml"},
    {"Fade inn.xml", "Multicam_Moser_1.xml"},
};

// The change lines of the sample pairs, compared in a throwaway home.
std::vector<std::string> realChangeLines()
{
    std::string home = (fs::temp_directory_path() / "reelkeep-bench.XXXXXX").string();
    if (!mkdtemp(home.data()))
        std::abort();
    setenv("HOME", home.c_str(), 1);
    FWLog::createNewLog(std::string("VersionSearchBench"));
    LoggingWindowBridge window;
    LastDocumentMemo memo;
    PairChangelist pairs(window, memo);
    QuietProgress progress;
    std::vector<std::string> lines;
    for (const auto& pair : kPairs) {
        const std::string older = std::string(REELKEEP_XMEML_SAMPLES_DIR) + "/" + pair[0];
        const std::string newer = std::string(REELKEEP_XMEML_SAMPLES_DIR) + "/" + pair[1];
        pairs.forgetLastDocumentMemo();
        if (std::optional<VersionRecord> record = pairs.changelistForFile(newer, older, progress))
            lines.insert(lines.end(), record->changelist.begin(), record->changelist.end());
    }
    FWLog::finishWriting();
    std::error_code ignored;
    fs::remove_all(home, ignored);
    return lines;
}

const std::vector<std::string>& linePool()
{
    static const std::vector<std::string> pool = realChangeLines();
    return pool;
}

// 200 versions newest first, each dealt the next linesPerVersion lines of the pool.
std::vector<VersionRecord> history(std::size_t linesPerVersion)
{
    const std::vector<std::string>& pool = linePool();
    std::vector<VersionRecord> versions;
    std::size_t next = 0;
    for (int number = kVersions; number >= 1; --number) {
        VersionRecord record;
        record.version = std::to_string(number);
        record.type = "xml";
        record.size = "1.2 MB";
        record.file = "/Versions/Film.fcp/Film." + record.version + ".xml";
        for (std::size_t i = 0; i < linesPerVersion; ++i)
            record.changelist.push_back(pool[next++ % pool.size()]);
        versions.push_back(std::move(record));
    }
    return versions;
}

void setCounters(benchmark::State& state, const std::vector<VersionRecord>& versions, std::size_t found)
{
    std::size_t lines = 0;
    for (const VersionRecord& record : versions)
        lines += record.changelist.size();
    state.counters["versions"] = static_cast<double>(versions.size());
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["linesFound"] = static_cast<double>(found);
    state.counters["poolLines"] = static_cast<double>(linePool().size());
}

std::size_t lineCount(const std::vector<VersionRecord>& records)
{
    std::size_t lines = 0;
    for (const VersionRecord& record : records)
        lines += record.changelist.size();
    return lines;
}

// One search, as the thread of one keystroke runs it.
void BM_Search(benchmark::State& state, const char* text)
{
    if (linePool().empty()) {
        state.SkipWithError("no sample exports");
        return;
    }
    const std::vector<VersionRecord> versions = history(static_cast<std::size_t>(state.range(0)));
    std::size_t found = 0;
    for (auto _ : state) {
        const auto results = versionSearchArray(versions, text);
        found = lineCount(*results);
        benchmark::DoNotOptimize(results);
    }
    setCounters(state, versions, found);
}

// Every keystroke of a word, each a search of its own.
void BM_TypingAWord(benchmark::State& state)
{
    if (linePool().empty()) {
        state.SkipWithError("no sample exports");
        return;
    }
    const std::vector<VersionRecord> versions = history(static_cast<std::size_t>(state.range(0)));
    const std::string word = "interview";
    for (auto _ : state) {
        for (std::size_t length = 1; length <= word.size(); ++length)
            benchmark::DoNotOptimize(versionSearchArray(versions, word.substr(0, length)));
    }
    setCounters(state, versions, 0);
}

// The outline's lines with all ten filters on, over every version.
void BM_AllFiltersOverTheHistory(benchmark::State& state)
{
    if (linePool().empty()) {
        state.SkipWithError("no sample exports");
        return;
    }
    const std::vector<VersionRecord> versions = history(static_cast<std::size_t>(state.range(0)));
    platform::PlistDictionary settings;
    for (const ChangeLineFilterKind& kind : changeLineFilterKinds())
        settings[std::string(kind.key)] = 1;
    std::size_t shown = 0;
    for (auto _ : state) {
        const ChangeLineFilter filter = ChangeLineFilter::fromSettings(settings);
        shown = lineCount(shownVersions(versions, std::nullopt, filter));
    }
    setCounters(state, versions, shown);
}

} // namespace

BENCHMARK_CAPTURE(BM_Search, clip, "clip")->Arg(50)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, rare, "Superstition")->Arg(50)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, accented, "VÆRET")->Arg(50)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypingAWord)->Arg(50)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllFiltersOverTheHistory)->Arg(50)->Arg(1000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
