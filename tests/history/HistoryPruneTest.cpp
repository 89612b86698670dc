/*
 * Runs the reelkeep-history tool on a folder of five versions and compares its exit status, output
 * and errors with exact expected text. SetUp writes the files and gives three versions an old
 * modification time, because age is what makes them candidates for removal. The tests steer the
 * retention rules through stored settings and, in one case, through a keep mark set by the tool
 * itself. Settings must be written before the tool runs whose result depends on them.
 */
#include "TempHome.h"
#include "TestPaths.h"
#include "ToolRun.h"

#include "foundation/Settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

ToolResult runHistory(std::vector<std::string> arguments)
{
    return runTool(testpaths::toolsDir() / "reelkeep-history", std::move(arguments));
}

// Versions 1 to 3 are 200 days old, past the age limit; 4 and 5 are new.
class HistoryPruneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(m_folder);
        for (int version = 1; version <= 5; ++version)
            for (const char* extension : {".fcp", ".xml"}) {
                const fs::path file = this->file(version, extension);
                std::ofstream(file) << "version " << version;
                // The temporary stream above has closed by now, so its write cannot renew the time
                // set here.
                if (version <= 3)
                    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(24 * 200));
            }
        // With this at 0 the small number of files does not protect the old versions;
        // CommandLineForms sets it to 1 to get the opposite.
        setting("backupManagementMinLimitSet", 0);
    }

    fs::path file(int version, const char* extension) const
    {
        return m_folder / ("Film.0000" + std::to_string(version) + extension);
    }

    // A failed assertion leaves this helper only; the calling test is marked as failed but goes
    // on.
    static void setting(const std::string& key, int value)
    {
        ASSERT_TRUE(reelkeep::SettingsFile().setValue(key, value));
    }

    TempHome m_home;
    // Initialised from m_home, so it has to stay declared after it.
    fs::path m_folder = m_home.path() / "Versions" / "Film.fcp";
};

} // namespace

TEST_F(HistoryPruneTest, TheDryRunListsWhatTheRulesWouldRemoveAndRemovesNothing)
{
    // The expected listing goes by rising version, with the .fcp path before the .xml path, one to
    // a line: six lines for versions 1 to 3.
    std::string old;
    for (int version = 1; version <= 3; ++version)
        old += file(version, ".fcp").string() + "\n" + file(version, ".xml").string() + "\n";
    expectToolResult(runHistory({"--prune", "--dry-run", m_folder.string()}), 0, old, "");
    for (int version = 1; version <= 5; ++version)
        EXPECT_TRUE(fs::exists(file(version, ".xml")));

    // A kept version is never listed.
    ASSERT_EQ(runHistory({"--keep", "2", m_folder.string()}).status, 0);
    // Keeping version 2 takes its two paths out of the six, which leaves four. The options are
    // also swapped in this run, so their order must not matter.
    const std::string withoutKept = file(1, ".fcp").string() + "\n" + file(1, ".xml").string() + "\n" +
                                    file(3, ".fcp").string() + "\n" + file(3, ".xml").string() + "\n";
    expectToolResult(runHistory({"--dry-run", "--prune", m_folder.string()}), 0, withoutKept, "");
}

TEST_F(HistoryPruneTest, CommandLineForms)
{
    const std::string folder = m_folder.string();
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int status;
        std::string output;
        std::string errors;
    };
    setting("backupManagementMinLimitSet", 1); // fewer than 25 files: all stay
    const std::vector<Case> cases = {
        {"nothing to remove", {"--prune", "--dry-run", folder}, 0, "Nothing would be removed from Film.fcp now.\n", ""},
        {"without --dry-run",
         {"--prune", folder},
         2,
         "",
         "reelkeep-history: --prune only lists what would be removed: add --dry-run\n"},
        {"--dry-run alone", {"--dry-run", folder}, 2, "", "reelkeep-history: --dry-run goes with --prune\n"},
        {"with --compare",
         {"--prune", "--dry-run", "--compare", "1", "2", folder},
         2,
         "",
         "reelkeep-history: --prune goes alone, without --restore, --compare, --keep, --unkeep or --note\n"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const ToolResult result = runHistory(test.arguments);
        EXPECT_EQ(result.status, test.status);
        EXPECT_EQ(result.output, test.output);
        // Compares the beginning alone, so the tool may print more after the expected message.
        EXPECT_EQ(result.errors.substr(0, test.errors.size()), test.errors);
    }
    // The minimum limit is still 1 here, yet the message about backup management being off is the
    // one expected, not "Nothing would be removed".
    setting("manageBackups", 0);
    expectToolResult(runHistory({"--prune", "--dry-run", folder}), 0,
                     "Backup management is off: nothing is removed from Film.fcp.\n", "");
}
