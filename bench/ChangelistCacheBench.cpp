// A project's history is refreshed every time the user picks it and after every save, so the
// refresh must compare only what is new. A project of 200 versions is made from a real export,
// each version moving one in point of the one before; the first refresh of its cache compares
// every pair, the refresh after one more version must compare exactly one.

#include "foundation/Progress.h"
#include "support/LoggingWindowBridge.h"
#include "changes/changelist/LastDocumentMemo.h"
#include "changes/changelist/PairChangelist.h"
#include "history/ChangelistCache.h"
#include "history/ChangelistCacheFile.h"
#include "history/VersionRecordSource.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/PathNames.h"
#include "support/FWLog.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using namespace reelkeep;

const char* const kSample = REELKEEP_XMEML_SAMPLES_DIR "/fcp.sample.xml";
constexpr int kVersions = 200;

// Counts the comparisons of two XML versions that the cache asks for.
class CountingRecordSource final : public VersionRecordSource {
public:
    explicit CountingRecordSource(VersionRecordSource& real) : m_real(real) {}
    std::optional<VersionRecord> changelistForFile(const std::string& file,
                                                   const std::optional<std::string>& oldXmlFile,
                                                   Progress& progress) override
    {
        if (oldXmlFile && platform::pathExtension(file) == "xml")
            ++xmlComparisons;
        return m_real.changelistForFile(file, oldXmlFile, progress);
    }
    std::string comparisonInUse() const override { return m_real.comparisonInUse(); }
    void forgetLastDocument() override { m_real.forgetLastDocument(); }
    void forgetLastDocumentMemo() override { m_real.forgetLastDocumentMemo(); }

    int xmlComparisons = 0;

private:
    VersionRecordSource& m_real;
};

std::string readSample()
{
    std::ifstream in(kSample, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Moves the in point after the edit-th "<in>" of the document (the first is the sequence's own)
// one frame later.
void moveInPoint(std::string& xml, int edit)
{
    std::vector<size_t> inPoints;
    for (size_t at = xml.find("<in>"); at != std::string::npos; at = xml.find("<in>", at + 4))
        inPoints.push_back(at + 4);
    const size_t start = inPoints[1 + static_cast<size_t>(edit) % (inPoints.size() - 1)];
    const size_t end = xml.find("</in>", start);
    const long frames = std::strtol(xml.substr(start, end - start).c_str(), nullptr, 10);
    xml.replace(start, end - start, std::to_string(frames + 1));
}

std::string versionStem(int version)
{
    char stem[32];
    std::snprintf(stem, sizeof stem, "Sample.%05d", version);
    return stem;
}

// A throwaway home holding the version folder, so that no benchmark touches the user's files.
class BenchProject {
public:
    BenchProject()
    {
        std::string pattern = (fs::temp_directory_path() / "reelkeep-bench.XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        m_home = pattern;
        setenv("HOME", m_home.c_str(), 1);
        FWLog::createNewLog(std::string("ChangelistCacheBench"));
        m_folder = m_home / "Versions" / "Sample.fcp";
        fs::create_directories(m_folder);
        m_xml = readSample();
        if (!ready())
            return;
        for (int version = 1; version <= kVersions; ++version)
            addVersion(version);
    }
    ~BenchProject()
    {
        std::error_code ignored;
        fs::remove_all(m_home, ignored);
    }

    void addVersion(int version)
    {
        if (version > 1)
            moveInPoint(m_xml, version);
        std::ofstream(m_folder / (versionStem(version) + ".fcp")) << "project " << version;
        std::ofstream(m_folder / (versionStem(version) + ".xml"), std::ios::binary) << m_xml;
    }
    void removeVersion(int version)
    {
        fs::remove(m_folder / (versionStem(version) + ".fcp"));
        fs::remove(m_folder / (versionStem(version) + ".xml"));
    }

    const fs::path& folder() const { return m_folder; }
    // The sample is there and has an in point besides the sequence's own.
    bool ready() const { return m_xml.find("<in>", m_xml.find("<in>") + 1) != std::string::npos; }

private:
    fs::path m_home;
    fs::path m_folder;
    std::string m_xml;
};

BenchProject& project()
{
    static BenchProject instance;
    return instance;
}

struct Refresher {
    LoggingWindowBridge window;
    QuietProgress progress;
    LastDocumentMemo memo;
    PairChangelist real{window, memo};
    CountingRecordSource counting{real};
    ChangelistCache cache{window, counting, std::string("bench")};
};

void BM_FirstRefresh(benchmark::State& state)
{
    BenchProject& bench = project();
    if (!bench.ready()) {
        state.SkipWithError("no sample export");
        return;
    }
    const std::string cacheFile = ChangelistCacheFile::pathForProject(bench.folder()).value_or("");
    Refresher refresher;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(cacheFile);
        refresher.counting.xmlComparisons = 0;
        state.ResumeTiming();
        benchmark::DoNotOptimize(refresher.cache.cacheForProject(bench.folder(), refresher.progress));
    }
    state.counters["xmlComparisons"] = refresher.counting.xmlComparisons;
}

void BM_RefreshAfterOneNewVersion(benchmark::State& state)
{
    BenchProject& bench = project();
    if (!bench.ready()) {
        state.SkipWithError("no sample export");
        return;
    }
    const std::string cacheFile = ChangelistCacheFile::pathForProject(bench.folder()).value_or("");
    Refresher refresher;
    bench.removeVersion(kVersions);
    fs::remove(cacheFile);
    refresher.cache.cacheForProject(bench.folder(), refresher.progress);
    std::string cacheOfEarlierVersions;
    if (!platform::readWholeFile(cacheFile, cacheOfEarlierVersions)) {
        state.SkipWithError("the cache of the earlier versions was not written");
        return;
    }
    bench.addVersion(kVersions);
    for (auto _ : state) {
        state.PauseTiming();
        if (!platform::writeFileAtomically(cacheFile, cacheOfEarlierVersions)) {
            state.SkipWithError("the cache of the earlier versions could not be put back");
            break;
        }
        refresher.counting.xmlComparisons = 0;
        state.ResumeTiming();
        benchmark::DoNotOptimize(refresher.cache.cacheForProject(bench.folder(), refresher.progress));
    }
    state.counters["xmlComparisons"] = refresher.counting.xmlComparisons;
}

} // namespace

BENCHMARK(BM_FirstRefresh)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RefreshAfterOneNewVersion)->Unit(benchmark::kMillisecond)->Iterations(20);

BENCHMARK_MAIN();
