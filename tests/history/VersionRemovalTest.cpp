/*
 * Compares the change lines shown after a version is removed with those of a fresh computation.
 * Each case writes five versions, fills the cache through ChangelistCache, removes one version
 * with BackupRemover and asks the same cache for the lines again. The expected lines come from a
 * new changelist joined with a listing of the folder as it then stands. Both sides are reduced to
 * file names and lines by linesOf before they are compared.
 */
#include "history/ChangelistCache.h"
#include "history/ChangelistCacheFile.h"
#include "history/VersionFolderListing.h"
#include "history/VersionList.h"
#include "retention/BackupRemover.h"

#include "TempHome.h"
#include "TestPaths.h"
#include "changes/changelist/LastDocumentMemo.h"
#include "changes/changelist/PairChangelist.h"
#include "foundation/Progress.h"
#include "support/FWLog.h"
#include "support/LoggingWindowBridge.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace reelkeep;
namespace fs = std::filesystem;
using Lines = std::vector<std::pair<std::string, std::vector<std::string>>>;

namespace {

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Changes the first match alone. The name must occur in the text: otherwise find gives npos and
// replace throws std::out_of_range.
std::string renamed(std::string text, const std::string& from, const std::string& to)
{
    const std::string name = "<name>" + from + "</name>";
    text.replace(text.find(name), name.size(), "<name>" + to + "</name>");
    return text;
}

// The file and the lines of every listed version, newest first.
Lines linesOf(const std::vector<VersionRecord>& versions)
{
    Lines lines;
    for (const VersionRecord& version : versions)
        lines.emplace_back(fs::path(version.file).filename().string(), version.changelist);
    return lines;
}

// Five versions of a cut with the real comparison, each renaming one of two clips in turn, so that
// the lines of a version name both clips when it is compared with the version two before it.
class VersionRemovalTest : public ::testing::Test {
protected:
    void SetUp() override { FWLog::createNewLog(std::string("VersionRemovalTest")); }
    void TearDown() override { FWLog::finishWriting(); }

    fs::path writeVersions(const std::string& place, const std::string& stem) const
    {
        const fs::path folder = m_home.path() / place / (stem + ".fcp");
        fs::create_directories(folder);
        // The text is carried from one version to the next, so each version keeps the earlier
        // renames and differs from the one before it by a single clip name.
        std::string text = readBytes(testpaths::sourceDir() / "tests/changes/fixtures/comparison/cut.xml");
        for (int version = 1; version <= 5; ++version) {
            if (version > 1) {
                const bool interview = version % 2 == 1;
                const std::string clip = interview ? "Interview" : "Cutaway";
                // The name to look for is the one left two versions earlier. Version 2 turns
                // "Cutaway" into "Cutaway 2" and version 3 "Interview" into "Interview 3"; version
                // 4 then has to find "Cutaway 2", and version 5 "Interview 3".
                const std::string before = version <= 3 ? clip : clip + " " + std::to_string(version - 2);
                text = renamed(text, before, clip + " " + std::to_string(version));
            }
            // Four zeros and one digit make the five-digit number, which holds for versions up to
            // 9.
            const std::string file = stem + ".0000" + std::to_string(version);
            std::ofstream(folder / (file + ".fcp"), std::ios::binary) << "project " << version;
            std::ofstream(folder / (file + ".xml"), std::ios::binary) << text;
        }
        return folder;
    }

    TempHome m_home;
    LoggingWindowBridge m_window;
    LastDocumentMemo m_memo;
    // Built from m_window and m_memo, so it must stay declared after both.
    PairChangelist m_records{m_window, m_memo};
    QuietProgress m_progress;
};

} // namespace

// Project names sorting before the "comparison" and "version" stamps, between them and after them.
TEST_F(VersionRemovalTest, RemovingAVersionLeavesTheLinesAFreshComputationGives)
{
    int place = 0;
    for (const std::string stem : {"Garage", "interview", "zoo"}) {
        // Removing 1 leaves version 2 as the oldest. Without 3, version 4 follows version 2, and
        // the lines must name both "Interview 3" and "Cutaway 4"; without 4, version 5 follows
        // version 3 in the same way.
        for (const int removed : {1, 3, 4}) {
            SCOPED_TRACE(stem + " without version " + std::to_string(removed));
            // A new folder for each of the nine combinations keeps files and caches of one case
            // out of the next.
            const fs::path folder = writeVersions("Versions" + std::to_string(++place), stem);
            ChangelistCache cache(m_window, m_records, "1.0.0");
            const auto written = cache.cacheForProject(folder, m_progress);
            ASSERT_TRUE(written && written->contains("version") && written->contains("comparison"));

            BackupRemover().removeBackup((folder / (stem + ".0000" + std::to_string(removed) + ".xml")).string(), 0);
            // Asked for before the fresh computation below, so that the latter cannot influence
            // the lines under test.
            const auto shown = cache.populateChangeListForProject(folder, m_progress);
            ASSERT_TRUE(shown);

            const auto fresh = cache.changelistForProject(folder, m_progress);
            ASSERT_TRUE(fresh);
            const VersionList expected = versionListForFolder(versionFolderListing(folder, true), *fresh);
            // Makes sure that the comparison below is about four versions and does not pass on two
            // empty lists.
            ASSERT_EQ(expected.versions.size(), 4u);
            EXPECT_EQ(linesOf(*shown), linesOf(expected.versions));
        }
    }
}
