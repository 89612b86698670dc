/*
 * Checks how log files, crash reports and settings are packed into a zip archive on the desktop,
 * and how a single log is opened for viewing. A test first puts the files it needs into a
 * throwaway home, then calls the utilities and compares the returned flag with the alerts the
 * window bridge recorded and with what is on the disk. Archives are read back with libzip, by
 * entry name alone. The clock stands still, so the time that goes into an archive's name is known
 * beforehand.
 */
#include "support/FWTroubleshootingUtils.h"

#include "AnsweringWindowBridge.h"
#include "ConsoleCapture.h"
#include "FakePrograms.h"
#include "FixedClock.h"
#include "TempHome.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <set>

using reelkeep::FWTroubleshootingUtils;
namespace fs = std::filesystem;

namespace {

// Not the program's own name: a machine-wide settings file of the real program must not count.
// The space shows that the settings file's name drops it.
const std::string kName = "Reelkeep Test";

// Gives the entry names only, never the contents. An archive that can't be opened yields an empty
// set, so a check that an entry is present fails, while a check that one is absent would pass on
// its own.
std::set<std::string> archiveEntries(const fs::path& archive)
{
    std::set<std::string> entries;
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY, &error);
    if (!zip)
        return entries;
    // libzip counts entries with a signed number but takes an unsigned index, hence the cast.
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i)
        entries.insert(zip_get_name(zip, static_cast<zip_uint64_t>(i), 0));
    // Closes the archive without writing anything. The names belong to libzip and end with the
    // archive, so they have to be copied into the set before this point.
    zip_discard(zip);
    return entries;
}

class FWTroubleshootingUtilsTest : public ::testing::Test {
protected:
    void write(const std::string& relative) { std::ofstream(m_home.file(relative)) << relative << "\n"; }
    fs::path desktop() const { return m_home.path() / "Desktop"; }
    // The home's path is absolute and brings its own leading slash, so the parts join without a
    // separator: with a home of /tmp/h, notes/extra.txt becomes FW_App_Logs/tmp/h/notes/extra.txt.
    std::string inArchive(const std::string& relative) const
    {
        return "FW_App_Logs" + (m_home.path() / relative).string();
    }
    // Puts both texts of an alert into one string, so that a single comparison settles how many
    // alerts there were, their order and their wording.
    std::vector<std::string> messages() const
    {
        std::vector<std::string> texts;
        for (const auto& alert : m_window.alerts)
            texts.push_back(alert.messageText + " / " + alert.informativeText);
        return texts;
    }

    // The order of these members matters: the home has to exist before the rest, and the utilities
    // come last because they are built from the window bridge and the clock above them.
    TempHome m_home;
    AnsweringWindowBridge m_window;
    // Turns up as 20261218193005 in the name of a second archive.
    FixedClock m_clock{FixedClock::localTime(2026, 12, 18, 19, 30, 5)};
    FWTroubleshootingUtils m_utils{m_window, m_clock};
};

} // namespace

// The same empty home is tried three ways: with an alert, silently, and without any name. The
// alert count has to stay at one after the first call.
TEST_F(FWTroubleshootingUtilsTest, NothingToGatherShowsNoLogsFoundUnlessSilent)
{
    EXPECT_FALSE(m_utils.gatherLogsForAppWithName(kName));
    EXPECT_EQ(messages(), std::vector<std::string>{"No logs found / There were no logs available to gather."});
    // Stops the test here if there is no alert, since the next line reads the first one.
    ASSERT_EQ(m_window.alerts.size(), 1u);
    EXPECT_FALSE(m_window.alerts[0].sheet);

    EXPECT_FALSE(m_utils.gatherLogsForAppsWithNames({kName}, true));
    EXPECT_EQ(m_window.alerts.size(), 1u);
    // Having nothing to gather must not leave an empty archive behind.
    EXPECT_FALSE(fs::exists(desktop() / (kName + " Logs.zip")));
    EXPECT_FALSE(m_utils.gatherLogsForAppWithName(std::nullopt));
}

// Files that belong in the archive lie next to near misses that don't: another program's log, a
// wrong extension, and a crash report whose program name merely begins with the same letters.
TEST_F(FWTroubleshootingUtilsTest, LogsCrashReportsAndSettingsGoIntoTheArchiveUnderTheirFullPaths)
{
    write("Library/Logs/Fernwick/" + kName + ".1.log");
    write("Library/Logs/Fernwick/" + kName + ".task.2.log");
    write("Library/Logs/Fernwick/Other.1.log");
    write("Library/Logs/Fernwick/" + kName + ".1.txt");
    // After the program's name comes an underscore. The next file has "Helper" there instead, so
    // matching on the bare name as a prefix would wrongly take it too.
    write("Library/Logs/CrashReporter/" + kName + "_2026-12-18-101010_host.crash");
    write("Library/Logs/CrashReporter/" + kName + "Helper_2026-12-18-101010_host.crash");
    write("Library/Preferences/com.fernwick.ReelkeepTest.plist");
    write("notes/extra.txt");
    // A link is gathered as the file it points to.
    fs::create_symlink(m_home.path() / "notes/extra.txt",
                       m_home.file("Library/Logs/Fernwick/" + kName + ".linked.log"));

    // The extra file is handed over by its full path and lies outside the log folders, so it can
    // get into the archive only through this argument.
    EXPECT_TRUE(m_utils.gatherLogsForAppsWithNames(
        {kName}, false, std::vector<std::string>{(m_home.path() / "notes/extra.txt").string()}));
    EXPECT_EQ(messages(),
              std::vector<std::string>{"Logs gathered successfully / The gathered logs were placed on your desktop."});
    EXPECT_TRUE(m_window.alerts.back().informational); // a success shows no warning sign

    const fs::path archive = desktop() / (kName + " Logs.zip");
    const std::set<std::string> entries = archiveEntries(archive);
    for (const std::string& file : std::vector<std::string>{
             "Library/Logs/Fernwick/" + kName + ".1.log", "Library/Logs/Fernwick/" + kName + ".task.2.log",
             "Library/Logs/Fernwick/" + kName + ".linked.log",
             "Library/Logs/CrashReporter/" + kName + "_2026-12-18-101010_host.crash",
             "Library/Preferences/com.fernwick.ReelkeepTest.plist", "notes/extra.txt"})
        EXPECT_TRUE(entries.count(inArchive(file))) << file;
    // An unreadable archive would pass these checks as well; they mean something only together
    // with the entries found above.
    for (const std::string& file :
         std::vector<std::string>{"Library/Logs/Fernwick/Other.1.log", "Library/Logs/Fernwick/" + kName + ".1.txt",
                                  "Library/Logs/CrashReporter/" + kName + "Helper_2026-12-18-101010_host.crash"})
        EXPECT_FALSE(entries.count(inArchive(file))) << file;
    // The top folder has an entry of its own. In a zip archive a trailing slash marks a folder.
    EXPECT_TRUE(entries.count("FW_App_Logs/"));
    // The staging folder is gone again.
    EXPECT_FALSE(fs::exists(*FWTroubleshootingUtils::stagingFolder()));
}

// Both calls gather the same log silently. The plain name is taken the second time, so an
// underscore and the clock's year, month, day, hour, minute and second are added to it.
TEST_F(FWTroubleshootingUtilsTest, ASecondArchiveIsNamedWithTheLocalTimeAndTheFirstIsKept)
{
    write("Library/Logs/Fernwick/" + kName + ".1.log");
    ASSERT_TRUE(m_utils.gatherLogsForAppsWithNames({kName}, true));
    // Kept to show that the second call doesn't rewrite the first archive. This overload throws if
    // the file is missing, which ends the test.
    const auto firstWritten = fs::last_write_time(desktop() / (kName + " Logs.zip"));

    ASSERT_TRUE(m_utils.gatherLogsForAppsWithNames({kName}, true));
    EXPECT_TRUE(fs::exists(desktop() / (kName + " Logs_20261218193005.zip")));
    EXPECT_EQ(fs::last_write_time(desktop() / (kName + " Logs.zip")), firstWritten);
    // Silent covers success as well as failure: neither call may show a panel.
    EXPECT_TRUE(m_window.alerts.empty());
}

// A log is there to be gathered, so the failure can come only from the extra file. One missing
// extra spoils the whole gathering, and no archive is made from the log that was found.
TEST_F(FWTroubleshootingUtilsTest, AMissingExtraFileFailsTheGathering)
{
    write("Library/Logs/Fernwick/" + kName + ".1.log");
    const std::string missing = (m_home.path() / "nowhere.txt").string();
    // Has to exist before the call, or the line about the file would go by uncaught.
    ConsoleCapture console;
    EXPECT_FALSE(m_utils.gatherLogsForAppsWithNames({kName}, false, std::vector<std::string>{missing}));
    EXPECT_NE(console.text().find("Unable to copy file: " + missing), std::string::npos);
    EXPECT_FALSE(fs::exists(desktop() / (kName + " Logs.zip")));
}

// The ordinary log and the task log have different advice in their panels, so the table pairs each
// kind with its own text.
TEST_F(FWTroubleshootingUtilsTest, ViewingALogThatIsNotThereShowsAPanel)
{
    const struct {
        bool task;
        std::string expected;
    } cases[] = {
        {false, "No log found / You must perform a task before viewing the log."},
        {true, "No log found / You must run the application as a task (e.g. through Jobclock) before viewing a log."},
    };
    for (const auto& c : cases) {
        // The bridge keeps adding to its list; without this the second case would also see the
        // first case's alert.
        m_window.alerts.clear();
        EXPECT_FALSE(c.task ? m_utils.viewTaskLogForApp("Reelkeep") : m_utils.viewLogForApp("Reelkeep"));
        EXPECT_EQ(messages(), std::vector<std::string>{c.expected});
    }
}

// The caller gives only the program's name. The expected record shows that the task log's full
// path is worked out from it and handed to the opener as one line.
TEST_F(FWTroubleshootingUtilsTest, AnExistingLogOpensWithTheDefaultApplication)
{
    write("Library/Logs/Fernwick/Reelkeep.task.1.log");
    const fs::path record = m_home.path() / "opened";
    fakeprograms::FakeOpener opener(m_home.path() / "bin", record);

    EXPECT_TRUE(m_utils.viewTaskLogForApp("Reelkeep"));
    EXPECT_EQ(fakeprograms::recordedLines(record),
              std::vector<std::string>{(m_home.path() / "Library/Logs/Fernwick/Reelkeep.task.1.log").string()});
    EXPECT_TRUE(m_window.alerts.empty());
}

// The log makes sure that gathering gets past the "no logs" answer. A plain file in the desktop's
// place makes writing fail even for the super-user, whom missing permissions would not stop.
TEST_F(FWTroubleshootingUtilsTest, AnArchiveThatCannotBeWrittenIsReported)
{
    write("Library/Logs/Fernwick/" + kName + ".1.log");
    // A file where the desktop folder should be.
    std::ofstream(desktop()) << "not a folder\n";
    EXPECT_FALSE(m_utils.gatherLogsForAppWithName(kName));
    EXPECT_EQ(messages(), std::vector<std::string>{"Logs could not be gathered / Please check your file permissions."});
    // The staging folder has to be cleared away after a failure too, not just after a success.
    EXPECT_FALSE(fs::exists(*FWTroubleshootingUtils::stagingFolder()));
}
