#include "history/ChangelistCache.h"
#include "history/ChangelistCacheFile.h"

#include "TempHome.h"
#include "TestPaths.h"
#include "changes/changelist/LastDocumentMemo.h"
#include "changes/changelist/PairChangelist.h"
#include "foundation/Progress.h"
#include "support/FWLog.h"
#include "support/LoggingWindowBridge.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

using namespace reelkeep;
namespace fs = std::filesystem;

namespace {

constexpr int kVersions = 16;
// Just at the size limit, so that the version is not compared; the file is sparse.
constexpr std::uintmax_t kOversized = 80ull * 1024 * 1024;

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Counts the bar's steps, and cancels at one when asked to; several threads may advance it.
class CountingProgress final : public QuietProgress {
public:
    void incrementProgressBar() override
    {
        if (++steps == cancelAtStep)
            cancel();
    }
    std::atomic<int> steps{0};
    int cancelAtStep = 0;
};

// A refresh of real versions with the real comparison: every version renames the first clip, and
// the XML of some versions is too large to compare, one of them just before where a run of the
// second thread begins.
class ParallelRefreshTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FWLog::createNewLog(std::string("ParallelRefreshTest"));
        m_folder = m_home.path() / "Versions" / "Film.fcp";
        fs::create_directories(m_folder);
        const std::string cut = readBytes(testpaths::sourceDir() / "tests/changes/fixtures/comparison/cut.xml");
        for (int version = 1; version <= kVersions; ++version) {
            char stem[32];
            std::snprintf(stem, sizeof stem, "Film.%05d", version);
            std::ofstream(m_folder / (std::string(stem) + ".fcp"), std::ios::binary) << "project " << version;
            const fs::path xml = m_folder / (std::string(stem) + ".xml");
            if (version == 4 || version == 10) {
                std::ofstream(xml, std::ios::binary) << "";
                fs::resize_file(xml, kOversized);
                continue;
            }
            std::string text = cut;
            const std::string name = "<name>Interview</name>";
            text.replace(text.find(name), name.size(), "<name>Interview take " + std::to_string(version) + "</name>");
            std::ofstream(xml, std::ios::binary) << text;
        }
    }
    void TearDown() override { FWLog::finishWriting(); }

    // The cache file a first refresh on at most that many threads writes.
    std::string refreshedCache(std::size_t threads, CountingProgress& progress)
    {
        LastDocumentMemo memo;
        PairChangelist records(m_window, memo);
        ChangelistCache cache(m_window, records, "1.0.0");
        cache.setThreadLimit(threads);
        cache.invalidateAllCaches();
        EXPECT_TRUE(cache.cacheForProject(m_folder, progress));
        return readBytes(ChangelistCacheFile::pathForProject(m_folder.string()).value());
    }

    TempHome m_home;
    fs::path m_folder;
    LoggingWindowBridge m_window;
};

} // namespace

TEST_F(ParallelRefreshTest, WritesTheSameCacheOnEveryThreadCount)
{
    CountingProgress oneThread;
    const std::string sequential = refreshedCache(1, oneThread);
    ASSERT_NE(sequential.find("clip name changed to Interview take 3"), std::string::npos) << sequential;
    // The XML after one too large to compare is a base version, wherever the runs begin.
    ASSERT_NE(sequential.find("(Base version)"), std::string::npos);
    for (std::size_t threads : {2u, 4u, 0u}) {
        CountingProgress progress;
        EXPECT_EQ(refreshedCache(threads, progress), sequential) << threads << " threads";
        EXPECT_EQ(progress.steps.load(), oneThread.steps.load()) << threads << " threads";
    }
    EXPECT_EQ(oneThread.steps.load(), 2 * kVersions);
}

TEST_F(ParallelRefreshTest, ACancelledRefreshStopsEveryThreadAndWritesNothing)
{
    CountingProgress progress;
    progress.cancelAtStep = 3;
    LastDocumentMemo memo;
    PairChangelist records(m_window, memo);
    ChangelistCache cache(m_window, records, "1.0.0");
    cache.setThreadLimit(4);
    EXPECT_FALSE(cache.cacheForProject(m_folder, progress));
    // Each thread finishes at most the version it was comparing.
    EXPECT_LT(progress.steps.load(), 3 + 4);
    EXPECT_FALSE(fs::exists(ChangelistCacheFile::pathForProject(m_folder.string()).value()));
}
