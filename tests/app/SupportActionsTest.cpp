/*
 * Tests the support commands (trashing the caches, opening the manual and the bug report page, the
 * About error) and what the program does at start after a crash. A window bridge with prepared
 * answers stands in for the user and records each alert, and a fake opener records what would have
 * been opened. The commands run directly on SupportActions, while the crash tests start a whole
 * AppController on a prepared home. Whether a crash belongs to the last run depends on the
 * report's modification time measured against the stored launch time.
 */
#include "app/AppController.h"
#include "app/SupportActions.h"

#include "AnsweringWindowBridge.h"
#include "FakePrograms.h"
#include "TempHome.h"
#include "platform/plist/PropertyList.h"
#include "support/FWLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::system_clock;

namespace {

// The order of the members matters: the settings path comes from m_home, and m_actions is built
// from the window and the settings, so both must exist before it.
class SupportActionsTest : public ::testing::Test {
protected:
    fs::path caches() const { return m_home.path() / "Library/Application Support/Fernwick/Reelkeep/Caches"; }
    // The place where a desktop Trash keeps the trashed items themselves, under the temporary
    // home.
    fs::path trashedCaches() const { return m_home.path() / ".local/share/Trash/files/Caches"; }
    void writeCache() const
    {
        fs::create_directories(caches());
        std::ofstream(caches() / "Film.fcp.cache.plist") << "cache\n";
    }

    TempHome m_home;
    AnsweringWindowBridge m_window;
    reelkeep::SettingsFile m_settings{(m_home.path() / "Library/Preferences/com.fernwick.Reelkeep.plist").string()};
    // Has no bundle path. Tests that need the manual or the version number build their own
    // SupportActions with one.
    reelkeep::SupportActions m_actions{m_window, m_settings, std::nullopt};
};

} // namespace

TEST_F(SupportActionsTest, TrashingCachesAsksFirstAndKeepsThemOnCancel)
{
    writeCache();
    // Answer 0 stands for the alternate button, "Cancel", and 1 for the default button, "Trash".
    m_window.answers = {0};
    EXPECT_FALSE(m_actions.trashCaches());
    ASSERT_EQ(m_window.alerts.size(), 1u);
    // Refers to an element of the recorded alerts, and the second call below may add another and
    // move them, so it is not used after that call.
    const reelkeep::AlertRequest& question = m_window.alerts[0];
    EXPECT_EQ(question.messageText, "Are you sure you wish to trash caches?");
    EXPECT_EQ(question.defaultButton, "Trash");
    EXPECT_EQ(question.alternateButton, "Cancel");
    EXPECT_EQ(question.informativeText, "Changelists will need to be regenerated for each project.");
    EXPECT_TRUE(question.sheet);
    EXPECT_TRUE(question.block);
    EXPECT_TRUE(fs::exists(caches() / "Film.fcp.cache.plist"));

    // The cache written at the start is still there after the cancel, so the same file serves for
    // the confirmed case.
    m_window.answers = {1};
    EXPECT_TRUE(m_actions.trashCaches());
    EXPECT_FALSE(fs::exists(caches()));
    // Moved, not deleted: the caches are in the Trash.
    EXPECT_TRUE(fs::exists(trashedCaches() / "Film.fcp.cache.plist"));
}

TEST_F(SupportActionsTest, TrashingWithoutACachesFolderDoesNothing)
{
    m_window.answers = {1};
    // The answer agrees to the trashing, yet the result is false because there was nothing to
    // move. The question is still asked once.
    EXPECT_FALSE(m_actions.trashCaches());
    EXPECT_EQ(m_window.alerts.size(), 1u);
    EXPECT_FALSE(fs::exists(m_home.path() / ".local/share/Trash"));
}

// Covers two ways to have no manual: no bundle path at all, and a bundle whose Resources folder is
// empty. Both objects share m_window, so the last check shows that neither raised an alert.
TEST_F(SupportActionsTest, AMissingUserManualOpensNothing)
{
    EXPECT_FALSE(m_actions.helpUserManual());
    const fs::path bundle = m_home.path() / "Reelkeep.app";
    fs::create_directories(bundle / "Contents/Resources");
    reelkeep::SupportActions withBundle(m_window, m_settings, bundle.string());
    EXPECT_FALSE(withBundle.helpUserManual());
    EXPECT_TRUE(m_window.alerts.empty());
}

TEST_F(SupportActionsTest, TheUserManualAmongTheResourcesIsOpened)
{
    const fs::path bundle = m_home.path() / "Reelkeep.app";
    fs::create_directories(bundle / "Contents/Resources");
    const fs::path manual = bundle / "Contents/Resources/Reelkeep User Manual.html";
    std::ofstream(manual) << "<h1>Reelkeep User Manual</h1>\n";
    const fs::path record = m_home.path() / "opened";
    // Has to exist before the command runs, since it takes the place of the system's opener; what
    // it is asked to open goes into the record, one line each.
    fakeprograms::FakeOpener opener(m_home.path() / "bin", record);

    reelkeep::SupportActions actions(m_window, m_settings, bundle.string());
    EXPECT_TRUE(actions.helpUserManual());
    EXPECT_EQ(fakeprograms::recordedLines(record), std::vector<std::string>{manual.string()});
}

TEST_F(SupportActionsTest, TheBugReportPageCarriesTheProgramAndItsVersion)
{
    const fs::path bundle = m_home.path() / "Reelkeep.app";
    // The two numbers differ on purpose: the address must carry 1.2 and not 120.
    fakeprograms::writeApplicationBundle(bundle, m_home.path() / "unused", "120", "1.2");
    ASSERT_TRUE(m_settings.setValue("makerHomePage", "https://example.org/"));
    const fs::path record = m_home.path() / "opened";
    fakeprograms::FakeOpener opener(m_home.path() / "bin", record);

    reelkeep::SupportActions actions(m_window, m_settings, bundle.string());
    EXPECT_TRUE(actions.helpReportBug());
    // The page name follows the home page from the settings directly, which is why that value ends
    // with a slash.
    EXPECT_EQ(fakeprograms::recordedLines(record),
              std::vector<std::string>{"https://example.org/software_bugreport.htm?app=Reelkeep&version=1.2"});
}

TEST_F(SupportActionsTest, AnAboutWindowThatCannotBeBuiltIsReportedInAPanel)
{
    m_actions.aboutDialogCouldNotLoad();
    ASSERT_EQ(m_window.alerts.size(), 1u);
    EXPECT_EQ(m_window.alerts[0].messageText, "Error: unable to load About dialog.");
    EXPECT_EQ(m_window.alerts[0].informativeText, "Please report this error to Fernwick.");
    EXPECT_FALSE(m_window.alerts[0].sheet);
}

namespace {

// Window mode after a run that ended without its "exit" stamp and left a crash report behind.
class CrashRecoveryTest : public SupportActionsTest {
protected:
    // Stores a launch one hour ago with no matching exit. The tests then place a report on either
    // side of that moment: 30 minutes old is after the launch, two hours old is before it.
    void SetUp() override
    {
        std::ofstream(m_home.file("Movies/Film.fcp")) << "project\n";
        platform::PlistDictionary settings{
            {"filelist", platform::PlistArray{platform::PlistDictionary{{"path", "~/Movies/Film.fcp"}}}},
            {"launch", Clock::now() - 1h}};
        fs::create_directories(fs::path(m_settings.path()).parent_path());
        ASSERT_TRUE(platform::PropertyList::writeFile(m_settings.path(), settings));
        writeCache();
    }
    // The file name with its date is the same in both tests, so only the modification time can
    // make their outcomes differ.
    void writeReport(Clock::time_point modified) const
    {
        const fs::path report = m_home.file("Library/Logs/CrashReporter/Reelkeep_2026-12-18-101010_host.crash");
        std::ofstream(report) << "crash\n";
        // The file clock may count from another epoch than the system clock, so the age is carried
        // over instead of the time: a report from 30 minutes ago gets the file clock's now minus
        // 30 minutes. This must follow the writing, which would set the time to now.
        fs::last_write_time(report,
                            fs::file_time_type::clock::now() -
                                std::chrono::duration_cast<fs::file_time_type::duration>(Clock::now() - modified));
    }
    // The log has to be written out first, or lines still waiting would be missing from the text
    // read here.
    static std::string currentLog()
    {
        reelkeep::FWLog::finishWriting();
        std::ifstream in(reelkeep::FWLog::sharedController().currentLogPath());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

} // namespace

TEST_F(CrashRecoveryTest, ACrashOfTheLastRunDeletesTheCachesAndRewritesTheJobs)
{
    writeReport(Clock::now() - 30min);
    auto controller = reelkeep::AppController::init(std::make_unique<AnsweringWindowBridge>());
    ASSERT_TRUE(controller->crashReportOfLastRun());
    EXPECT_FALSE(fs::exists(caches()));
    const std::string log = currentLog();
    const auto crashed = log.find(" - Application crashed last time it ran - trashing caches...\n");
    ASSERT_NE(crashed, std::string::npos) << log;
    // Both launchd jobs are written afresh from the watch list.
    EXPECT_NE(log.find(" - Generating launchd plist...\n", crashed), std::string::npos) << log;
    // The search starts at the crash message, so the jobs must be rewritten after the caches were
    // dealt with and not just at some time during the start.
    EXPECT_NE(log.find(" - Generating project watcher plist...\n", crashed), std::string::npos) << log;
    const fs::path agents = m_home.path() / "Library/LaunchAgents";
    EXPECT_TRUE(fs::exists(agents / "com.fernwick.Reelkeep.plist"));
    EXPECT_TRUE(fs::exists(agents / "com.fernwick.ReelkeepProjectWatcher.plist"));
}

TEST_F(CrashRecoveryTest, AReportOlderThanTheLastLaunchLeavesEverythingAlone)
{
    // An hour before the stored launch, so the report belongs to an earlier run and the caches
    // must survive.
    writeReport(Clock::now() - 2h);
    auto controller = reelkeep::AppController::init(std::make_unique<AnsweringWindowBridge>());
    EXPECT_FALSE(controller->crashReportOfLastRun());
    EXPECT_TRUE(fs::exists(caches() / "Film.fcp.cache.plist"));
    EXPECT_EQ(currentLog().find("Application crashed last time it ran"), std::string::npos);
}
