/*
 * Checks which first argument selects a background mode and what the modes leave behind when the
 * program runs. The first test calls the argument parser directly; the others start the bundle's
 * executable through FWTask and judge it by its termination code and by the log files under a
 * temporary home. Task logs are numbered with 1 as the newest, so their count tells how many
 * background runs took place. A test that goes through several cases in one home empties the log
 * folder before each, so that no case is judged by an earlier one's logs.
 */
#include "app/RunMode.h"

#include "DamagedFiles.h"
#include "TempHome.h"
#include "TestPaths.h"
#include "support/FWTask.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <csignal>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;
using reelkeep::RunMode;

// The match is exact and looks at the first argument alone: a different case, a trailing
// character, a missing dash or an empty string gives no mode, and with two valid modes the first
// wins.
TEST(RunMode, OnlyTheExactFirstArgumentSelectsABackgroundMode)
{
    const struct {
        std::vector<const char*> argv;
        std::optional<RunMode> expected;
    } cases[] = {
        {{"Reelkeep"}, std::nullopt},
        {{"Reelkeep", "-process"}, RunMode::Process},
        {{"Reelkeep", "-autosave"}, RunMode::Autosave},
        {{"Reelkeep", "-reload"}, RunMode::Reload},
        {{"Reelkeep", "-repopulate"}, RunMode::Repopulate},
        {{"Reelkeep", "-process", "-reload"}, RunMode::Process},
        {{"Reelkeep", "-Process"}, std::nullopt},
        {{"Reelkeep", "-process2"}, std::nullopt},
        {{"Reelkeep", "process"}, std::nullopt},
        {{"Reelkeep", "-psn_0_12345"}, std::nullopt},
        {{"Reelkeep", ""}, std::nullopt},
        {{"Reelkeep", "-reload", "-process"}, RunMode::Reload},
    };
    for (const auto& c : cases) {
        // argc comes from the row's vector, so the first row passes 1 and has no argv[1]; the
        // failure message tests the size for the same reason.
        EXPECT_EQ(reelkeep::backgroundModeForArguments(static_cast<int>(c.argv.size()), c.argv.data()), c.expected)
            << (c.argv.size() > 1 ? c.argv[1] : "(none)");
    }
}

namespace {

class RunModeProcessTest : public ::testing::Test {
protected:
    // Gives no time-out of its own, so the tests that expect the program to keep running call
    // FWTask directly with a limit in seconds.
    int run(std::vector<std::string> arguments) { return reelkeep::FWTask::terminationCodeFromTask(exe(), arguments); }
    static std::string exe() { return (testpaths::bundleDir() / "Contents/MacOS/Reelkeep").string(); }
    fs::path logs() const { return m_home.path() / "Library/Logs/Fernwick"; }
    // A missing log reads as an empty string, because nothing is copied from a stream that did not
    // open. A search in it then finds nothing, and the expectation fails without a separate check
    // for the file.
    std::string taskLog(int number) const
    {
        std::ifstream in(logs() / ("Reelkeep.task." + std::to_string(number) + ".log"));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Every task log together: a job the reload loads may start a run of its own, whose log then
    // comes first in the rotation.
    std::string allTaskLogs() const
    {
        std::string all;
        for (int i = 1; i <= 5; ++i)
            all += taskLog(i);
        return all;
    }
    // Looks as far as number 9, beyond the five logs that are kept, so that a rotation that kept
    // too many would show up in the count.
    int taskLogCount() const
    {
        int count = 0;
        for (int i = 1; i <= 9; ++i)
            count += fs::exists(logs() / ("Reelkeep.task." + std::to_string(i) + ".log")) ? 1 : 0;
        return count;
    }

    TempHome m_home;
};

} // namespace

TEST_F(RunModeProcessTest, ReloadWritesTheTaskLogAndStartsNoChild)
{
    ASSERT_EQ(run({"-reload"}), 0);
    const std::string log = taskLog(1);
    // rfind with position 0 can match only at the very start, so this demands that the log begins
    // with the text and does not merely contain it.
    EXPECT_EQ(log.rfind("Log started: ", 0), 0u);
    EXPECT_NE(log.find("\nVersion: "), std::string::npos);
    // The newlines on both sides make the path fill its whole line, so a longer path that merely
    // contains this one does not pass.
    EXPECT_NE(log.find("\nPath: " + exe() + "\n"), std::string::npos);
    EXPECT_NE(log.find(" - Reloading launchd plist...\n"), std::string::npos);
    // A child would have opened a log of its own and moved this one to number 2, so a single log
    // means a single process.
    EXPECT_EQ(taskLogCount(), 1);
}

TEST_F(RunModeProcessTest, ProcessAndAutosaveRelaunchOnceWithReload)
{
    const struct {
        std::vector<std::string> arguments;
        std::string firstLine;
    } cases[] = {
        {{"-process", "ignored"}, " - Processing projects...\n"},
        {{"-autosave"}, "Log started: "},
    };
    for (const auto& c : cases) {
        // Each case leaves two logs. Without this the second case would end with four, and the
        // count of 2 below would fail.
        fs::remove_all(logs());
        ASSERT_EQ(run(c.arguments), 0);
        // The child's log is the newest; the parent's was rotated to .2 when the child started.
        EXPECT_NE(taskLog(1).find(" - Reloading launchd plist...\n"), std::string::npos) << c.arguments[0];
        EXPECT_NE(taskLog(2).find(c.firstLine), std::string::npos) << c.arguments[0];
        // Counted as soon as the parent has ended, so the child must have opened its log by then.
        // A child that relaunched in turn would add a third log.
        EXPECT_EQ(taskLogCount(), 2) << c.arguments[0];
    }
}

TEST_F(RunModeProcessTest, RepopulateStartsNoChild)
{
    ASSERT_EQ(run({"-repopulate"}), 0);
    EXPECT_NE(taskLog(1).find(" - Repopulating watch files...\n"), std::string::npos);
    EXPECT_EQ(taskLogCount(), 1);
}

TEST_F(RunModeProcessTest, SixRunsLeaveFiveTaskLogs)
{
    // Six is one more than the rotation keeps, the smallest number of runs that makes it drop a
    // log.
    for (int i = 0; i < 6; ++i)
        ASSERT_EQ(run({"-reload"}), 0);
    EXPECT_EQ(taskLogCount(), 5);
}

TEST_F(RunModeProcessTest, AnUnknownFirstArgumentOpensTheWindow)
{
    // Window mode keeps running; the time-out ends it. It writes the application's own log and shows
    // the Files pane. (The jobs it rewrites at start may run a background mode of their own.)
    reelkeep::FWTask::terminationCodeFromTask(exe(), std::vector<std::string>{"-Process"}, 3);
    std::ifstream in(logs() / "Reelkeep.1.log");
    // The extra parentheses around the first iterator keep this a variable; without them it would
    // declare a function.
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find(" - Switching to project pane...\n"), std::string::npos);
    // "-Process" differs from a valid mode only in its capital letter, so this line in the
    // window's log would mean that it had been taken for one.
    EXPECT_EQ(log.find("Processing projects"), std::string::npos);
}

TEST_F(RunModeProcessTest, ADamagedSettingsFileEndsEveryModeWithoutTouchingIt)
{
    const fs::path settings = m_home.path() / "Library/Preferences/com.fernwick.Reelkeep.plist";
    // The undamaged settings, which damaged::write receives along with each kind of damage.
    const std::string good = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                             "<key>filelist</key><array><dict><key>path</key><string>~/Film.fcp</string></dict>"
                             "</array>\n<key>autosaveEnabled</key><integer>1</integer>\n</dict>\n</plist>\n";
    const struct {
        std::string argument;
        std::string line;
    } modes[] = {
        {"-process", " - Processing projects...\n"},
        {"-autosave", "Log started: "},
        {"-reload", " - Reloading launchd plist...\n"},
        {"-repopulate", " - Repopulating watch files...\n"},
    };
    for (damaged::Kind kind : damaged::allKinds()) {
        // Clears what the previous kind left at this path, even if that was a folder, before the
        // next one is written.
        fs::remove_all(settings);
        damaged::write(kind, settings, good);
        // Taken once for each kind and compared after every mode, so a change made by any of the
        // five runs is caught.
        const std::string before = damaged::snapshot(settings);
        for (const auto& mode : modes) {
            fs::remove_all(logs());
            // A run that reaches its time-out ends with SIGTERM, as the window run below shows, so
            // a result of 0 also means that the mode finished within 30 seconds.
            EXPECT_EQ(reelkeep::FWTask::terminationCodeFromTask(exe(), {mode.argument}, 30.0), 0)
                << mode.argument << " with " << damaged::name(kind);
            EXPECT_NE(allTaskLogs().find(mode.line), std::string::npos)
                << mode.argument << " with " << damaged::name(kind);
            EXPECT_EQ(damaged::snapshot(settings), before) << mode.argument << " with " << damaged::name(kind);
        }
        // The window keeps running on its defaults until the time-out ends it.
        fs::remove_all(logs());
        // SIGTERM is the wanted result here: a program that had given up on the damaged file
        // before the 2 seconds were over would return a code of its own.
        EXPECT_EQ(reelkeep::FWTask::terminationCodeFromTask(exe(), std::vector<std::string>{}, 2.0), SIGTERM)
            << damaged::name(kind);
        EXPECT_TRUE(fs::exists(logs() / "Reelkeep.1.log")) << damaged::name(kind);
        EXPECT_EQ(damaged::snapshot(settings), before) << damaged::name(kind);
    }
}

TEST_F(RunModeProcessTest, AnInfoPlistThatIsALinkLoopLeavesTheReloadRunning)
{
    // A bundle of its own, so that the loop damages nothing the other tests use.
    const fs::path bundle = m_home.path() / "Looped.app";
    fs::create_directories(bundle / "Contents/MacOS");
    fs::copy_file(exe(), bundle / "Contents/MacOS/Reelkeep");
    // The target is relative and is resolved in the link's own folder, so the link points at
    // itself and opening it fails with a loop error.
    fs::create_symlink("Info.plist", bundle / "Contents/Info.plist");
    const std::string looped = (bundle / "Contents/MacOS/Reelkeep").string();

    EXPECT_EQ(reelkeep::FWTask::terminationCodeFromTask(looped, {"-reload"}, 30.0), 0);
    EXPECT_NE(allTaskLogs().find(" - Reloading launchd plist...\n"), std::string::npos);
    // The missing folder shows that no crash report was written on the way, which the exit code
    // alone would not tell.
    EXPECT_FALSE(fs::exists(m_home.path() / "Library/Logs/CrashReporter"));
}
