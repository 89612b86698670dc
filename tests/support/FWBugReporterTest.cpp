/*
 * Exercises the crash check made at program start, which looks for a crash report newer than the
 * last recorded launch and opens the bug reporter on it. A test stamps a preferences store in a
 * temporary home with launch and exit times, places reports with chosen modification times, and
 * runs the check. It then compares the returned path, and often also the file that a recording
 * script writes when it is started as the bug reporter. The last test replaces the handmade report
 * with one from a real crash in a forked child process.
 */
#include "support/FWBugReporter.h"

#include "FakePrograms.h"
#include "TempHome.h"
#include "foundation/Settings.h"
#include "platform/diagnostics/CrashReportWriter.h"
#include "platform/plist/PropertyList.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using reelkeep::FWBugReporter;
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::system_clock;

namespace {

class FWBugReporterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The maker's bug reporter, known to the desktop by its bundle identifier.
        const fs::path script = m_home.path() / "bin/bug-reporter";
        // The script leaves its record at opened(), so the existence of that file is the evidence
        // that the reporter was started, and its lines are the arguments it was given.
        fakeprograms::writeRecordingScript(script, opened());
        std::ofstream entry(m_home.file(".local/share/applications/com.fernwick.BugReporter.desktop"));
        // %f is the desktop entry code for a single file, so the recorded line is expected to be
        // exactly the report's path.
        entry << "[Desktop Entry]\nType=Application\nName=Bug Reporter\nExec=" << script.string() << " %f\n";
    }

    fs::path opened() const { return m_home.path() / "bug-reporter-opened"; }
    std::string storePath() const
    {
        return (m_home.path() / "Library/Preferences/com.fernwick.Reelkeep.plist").string();
    }

    // A time that is not given leaves its key out of the store altogether. A launch without an
    // exit is how the tests describe a session that did not end normally. The file is written as a
    // whole, so stamping replaces whatever the store held before.
    void stampStore(std::optional<Clock::time_point> launch, std::optional<Clock::time_point> exit)
    {
        platform::PlistDictionary store;
        if (launch)
            store["launch"] = *launch;
        if (exit)
            store["exit"] = *exit;
        fs::create_directories(fs::path(storePath()).parent_path());
        ASSERT_TRUE(platform::PropertyList::writeFile(storePath(), store));
    }

    // A crash report of the given age in one of the folders the check looks in.
    std::string writeReport(const std::string& folder, const std::string& name, Clock::time_point modified)
    {
        const fs::path path = m_home.file("Library/Logs/" + folder + "/" + name);
        // The temporary stream closes at the end of this statement. The file must be closed before
        // its times are set, or a late flush would move the modification time to now.
        std::ofstream(path) << "crash\n";
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(modified.time_since_epoch()).count();
        // Access and modification time, in whole seconds. The fraction is dropped, so reports are
        // placed at least a minute away from the launch they are compared with.
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        utimensat(AT_FDCWD, path.c_str(), times, 0);
        return path.string();
    }

    // Runs the check without the stamping that startBugReporter adds. The launch time stays as it
    // was, so a test can check first and start the reporter afterwards against the same launch.
    std::optional<std::string> check()
    {
        reelkeep::SettingsFile store(storePath());
        return FWBugReporter::checkForCrashes(store, std::string("Reelkeep"));
    }

    // Whether the bug reporter was started; it runs on its own, so a short wait tells.
    bool bugReporterOpened() const
    {
        // The returned lines are dropped because the call serves as the wait; what counts is
        // whether the file exists afterwards.
        fakeprograms::recordedLines(opened(), 1500ms);
        return fs::exists(opened());
    }

    TempHome m_home;
};

} // namespace

TEST_F(FWBugReporterTest, ANormalExitNeverOpensTheBugReporter)
{
    const auto launch = Clock::now() - 1h;
    // The exit is later than the launch, so the session ended normally. That alone must silence
    // the report dated ten minutes after the launch, which falls inside the session.
    stampStore(launch, launch + 30min);
    writeReport("CrashReporter", "Reelkeep_2026-01-01-100000_host.crash", launch - 1h);
    writeReport("CrashReporter", "Reelkeep_2026-01-02-100000_host.crash", launch + 10min);

    EXPECT_EQ(check(), std::nullopt);
    EXPECT_FALSE(bugReporterOpened());
}

TEST_F(FWBugReporterTest, WithoutALaunchStampNothingIsLookedFor)
{
    // The report below is dated now, so an empty result comes from the missing launch stamp and
    // not from a lack of reports.
    stampStore(std::nullopt, std::nullopt);
    writeReport("CrashReporter", "Reelkeep_2026-01-02-100000_host.crash", Clock::now());
    EXPECT_EQ(check(), std::nullopt);
}

TEST_F(FWBugReporterTest, AnOldReportIsIgnoredAndANewerOneIsOpenedOnce)
{
    const auto launch = Clock::now() - 1h;
    stampStore(launch, std::nullopt);
    // The dates in the report names are fixed while the launch moves with the clock, so it is the
    // modification time set by writeReport that makes a report old or new.
    writeReport("CrashReporter", "Reelkeep_2026-01-01-100000_host.crash", launch - 1h);
    EXPECT_EQ(check(), std::nullopt);
    EXPECT_FALSE(bugReporterOpened());

    // The lower-case name must still match the program name "Reelkeep".
    const std::string report = writeReport("CrashReporter", "reelkeep_2026-01-02-100000_host.crash", launch + 5min);
    reelkeep::SettingsFile store(storePath());
    // The check has to use the old launch stamp before the new one is recorded. The report is 55
    // minutes old and the old launch an hour old, so stamping first would make the report look
    // older than the launch.
    EXPECT_EQ(FWBugReporter::startBugReporter(store, std::string("Reelkeep"), storePath()), report);
    EXPECT_EQ(fakeprograms::recordedLines(opened()), std::vector<std::string>{report});

    // The start recorded a new launch: the next start does not report the same crash again.
    fs::remove(opened());
    EXPECT_EQ(FWBugReporter::startBugReporter(store, std::string("Reelkeep"), storePath()), std::nullopt);
    EXPECT_FALSE(bugReporterOpened());
}

TEST_F(FWBugReporterTest, FoldersAreSearchedInOrderAndOnlyTheLastReportOfAFolderCounts)
{
    const auto launch = Clock::now() - 1h;
    stampStore(launch, std::nullopt);
    // Another program's report and an old one of ours: the crash-reporter folder has nothing new.
    writeReport("CrashReporter", "Other_2026-01-03-100000_host.crash", launch + 1min);
    writeReport("CrashReporter", "Reelkeep_2026-01-01-100000_host.crash", launch - 1min);
    const std::string report = writeReport("DiagnosticReports", "Reelkeep_2026-01-02-100000_host.crash", launch + 1min);

    EXPECT_EQ(check(), report);
}

TEST_F(FWBugReporterTest, StartAndStopStampTheStoreAndKeepTheRest)
{
    // An unrelated setting, which must survive both times the store is written.
    platform::PlistDictionary settings{{"storagePath", "/Volumes/Backups"}};
    fs::create_directories(fs::path(storePath()).parent_path());
    ASSERT_TRUE(platform::PropertyList::writeFile(storePath(), settings));
    reelkeep::SettingsFile store(storePath());

    const auto before = Clock::now();
    FWBugReporter::startBugReporter(store, std::string("Reelkeep"), storePath());
    FWBugReporter::stopBugReporter(store, storePath());

    const auto written = platform::PropertyList::readDictionaryFile(storePath());
    ASSERT_TRUE(written);
    EXPECT_EQ(platform::stringForKey(*written, "storagePath", ""), "/Volumes/Backups");
    const auto* launch = written->at("launch").asDate();
    const auto* exit = written->at("exit").asDate();
    ASSERT_TRUE(launch && exit);
    // The second of slack allows for dates stored in whole seconds: a launch at 10:00:00.7 kept as
    // 10:00:00 lies before the time taken here. For the same reason launch and exit may be equal.
    EXPECT_LE(before - 1s, *launch);
    EXPECT_LE(*launch, *exit);
}

// The whole road: a process crashes, its handler writes the report, and the next start finds it.
TEST_F(FWBugReporterTest, ACrashWritesAReportThatTheNextStartFinds)
{
    const fs::path log = m_home.file("Library/Logs/Fernwick/Reelkeep.1.log");
    {
        std::ofstream out(log);
        for (int line = 1; line <= 30; ++line)
            out << "2026-12-18 10:00:00 +0000 - line " << line << "\n";
    }
    // A launch one minute back keeps the coming report clearly newer, even if file times are
    // coarse.
    stampStore(Clock::now() - 1min, std::nullopt);

    // The handler is installed in the child alone, so the crash ends the child and leaves the test
    // process and its signal handling untouched.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Without a sanitizer's handler before ours, the signal ends the child by default.
        std::signal(SIGSEGV, SIG_DFL);
        platform::installCrashReportWriter({.processName = "Reelkeep",
                                            .identifier = "com.fernwick.Reelkeep",
                                            .version = "42",
                                            .reportsFolder = (m_home.path() / "Library/Logs/CrashReporter").string(),
                                            .logPath = log.string()});
        std::raise(SIGSEGV);
        // Reached only if the signal did not end the child. _exit skips destructors and exit
        // handlers, so the child cannot delete the temporary home it shares with the parent, and
        // the normal exit fails the check for a signal below.
        _exit(0);
    }
    int status = 0;
    // Waiting for the child also makes sure that its handler is done with the report before the
    // check looks for it.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The signal still ends the process as it would have.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);

    const auto report = check();
    ASSERT_TRUE(report);
    const std::string name = fs::path(*report).filename().string();
    EXPECT_TRUE(name.starts_with("Reelkeep_")) << name;
    EXPECT_TRUE(name.ends_with(".crash")) << name;
    std::ifstream in(*report);
    std::stringstream text;
    text << in.rdbuf();
    const std::string contents = text.str();
    EXPECT_NE(contents.find("Process:         Reelkeep [" + std::to_string(child) + "]"), std::string::npos);
    EXPECT_NE(contents.find("Identifier:      com.fernwick.Reelkeep"), std::string::npos);
    EXPECT_NE(contents.find("Version:         42"), std::string::npos);
    EXPECT_NE(contents.find("Signal:          SIGSEGV (Segmentation fault)"), std::string::npos);
    EXPECT_NE(contents.find("\nBacktrace:\n"), std::string::npos);
    // The last twenty lines of the log, and no more.
    EXPECT_NE(contents.find(" - line 11\n"), std::string::npos);
    EXPECT_NE(contents.find(" - line 30\n"), std::string::npos);
    EXPECT_EQ(contents.find(" - line 10\n"), std::string::npos);
    EXPECT_EQ(fakeprograms::recordedLines(opened()), std::vector<std::string>{*report});
}
