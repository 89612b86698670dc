// The program's reload and the agent runner killed at their worst moments, with the stand-in editor
// saving a watched project: every save still ends up as a stored version.
#include "AppPrograms.h"
#include "TempHome.h"
#include "TestPaths.h"
#include "WaitFor.h"
#include "foundation/ControllerState.h"
#include "foundation/Settings.h"
#include "platform/files/AtomicFile.h"
#include "platform/process/ChildProcess.h"
#include "platform/plist/PropertyList.h"
#include "platform/events/SessionBusNames.h"
#include "support/FWTask.h"
#include "support/LoggingWindowBridge.h"
#include "watch/ProjectWatching.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <thread>

namespace {

using apptest::cutWithInPoint;
using apptest::program;
using apptest::standIn;

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class KilledBackgroundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs::exists(program()) && fs::exists(standIn())) << "build Reelkeep and fcp-standin first";
        std::ofstream(m_project) << cutWithInPoint(25);
        // The helper's own ASSERTs would return just from the helper; this macro makes SetUp stop
        // too.
        ASSERT_NO_FATAL_FAILURE(apptest::watchFilmWithItsJob());
        ASSERT_TRUE(waitFor([&] { return count("com.fernwick.Reelkeep: loaded") > 0; })) << agentLog();

        m_editor = std::make_unique<platform::ChildProcess>(standIn(), std::vector<std::string>{"serve", m_project});
        ASSERT_TRUE(m_editor->start());
        ASSERT_TRUE(waitFor([] { return platform::SessionBusNames().hasOwner("com.apple.FinalCutPro"); }, 10s));
    }

    // Runs even if SetUp stopped early, hence the check for a null editor. The editor goes first
    // so that it triggers no new run, then the runs under way get time to finish before the home
    // is destroyed.
    void TearDown() override
    {
        editor({"quit"});
        waitFor([&] { return !m_editor || !m_editor->isRunning(); }, 5s);
        waitFor([&] { return runsEnded(); });
    }

    static int editor(const std::vector<std::string>& arguments)
    {
        return reelkeep::FWTask::terminationCodeFromTask(standIn(), arguments);
    }

    // A save in the editor with an edit of its own, so that it makes a version of its own; whether
    // that version was stored.
    bool saveIsStored()
    {
        // The counter drives both the edit and the expected name: the first save writes an in
        // point of 26 and waits for Film.00001.xml, the third writes 28 and waits for
        // Film.00003.xml. A save that was missed earlier would leave the numbers behind and fail
        // here.
        ++m_saves;
        const std::string edit = m_home.file("edit.xml").string();
        std::ofstream(edit) << cutWithInPoint(25 + m_saves);
        if (editor({"edit", m_project, edit}) != 0 || editor({"save", m_project}) != 0)
            return false;
        char name[32];
        std::snprintf(name, sizeof name, "Film.%05d.xml", m_saves);
        return waitFor([&] { return fs::exists(m_versions / name); }, 20s);
    }

    std::string agentLog() const
    {
        std::string text;
        platform::readWholeFile((m_home.path() / "Library/Logs/launchd-agent.log").string(), text);
        return text;
    }
    // Counts over the whole log since the test began, so a caller that waits for a new line has to
    // compare with a count taken before.
    size_t count(const std::string& what) const
    {
        const std::string log = agentLog();
        size_t found = 0;
        for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + what.size()))
            ++found;
        return found;
    }
    // Compares totals, so it also holds before the first run. A "started" line does not match the
    // second text, because "started" and not "pid" follows the job's name there.
    bool runsEnded() const { return count("com.fernwick.Reelkeep: started") == count("com.fernwick.Reelkeep: pid"); }

    // The runner that started last, from its log.
    pid_t runnerPid() const
    {
        // The last match wins, since a restarted runner adds a new line. Without a match the
        // result is 0, which must not reach kill(): pid 0 would signal the test's own process
        // group.
        static const std::regex started(R"(launchd-agent: started \(pid (\d+)\))");
        const std::string log = agentLog();
        pid_t pid = 0;
        for (std::sregex_iterator match(log.begin(), log.end(), started), end; match != end; ++match)
            pid = static_cast<pid_t>(std::stol((*match)[1]));
        return pid;
    }

    TempHome m_home;
    std::string m_project = m_home.file("Movies/Film.fcp").string();
    fs::path m_versions = m_home.path() / "Library/Application Support/Fernwick/Reelkeep/Versions/Film.fcp";
    std::unique_ptr<platform::ChildProcess> m_editor;
    int m_saves = 0;
    std::mt19937 m_random{33};
};

} // namespace

// The reload is killed once its unload shows in the log, when the job may not be loaded again yet.
// The next save must still be stored without another reload.
TEST_F(KilledBackgroundTest, AReloadKilledBetweenItsUnloadAndLoadLeavesTheWatcherRunning)
{
    // One save without a kill proves that the whole chain works, so a later failure can be put
    // down to the kill.
    ASSERT_TRUE(saveIsStored()) << agentLog();
    const auto deadline = Clock::now() + 90s;
    int kills = 0;
    for (; kills < 6 && Clock::now() < deadline; ++kills) {
        ASSERT_TRUE(waitFor([&] { return runsEnded(); })) << agentLog();
        // Taken before the reload starts, so that unloads from earlier rounds do not end the wait.
        const size_t unloads = count("com.fernwick.Reelkeep: unloaded");
        platform::ChildProcess reload(program(), {"-reload"});
        ASSERT_TRUE(reload.start());
        // The result is not checked: after 10 seconds without an unload the kill happens anyway,
        // and the save has to be stored in that case too.
        waitFor([&] { return count("com.fernwick.Reelkeep: unloaded") > unloads; }, 10s);
        ::kill(reload.processIdentifier(), SIGKILL);
        reload.waitUntilExit();

        ASSERT_TRUE(saveIsStored()) << "kill " << kills << "\n" << agentLog();
    }
    EXPECT_GE(kills, 3);
}

// Kills the runner itself between runs of the job and saves at once, so the new runner has to
// notice a change made while none was watching.
TEST_F(KilledBackgroundTest, AKilledRunnerIsStartedAgainAndMissesNoSave)
{
    ASSERT_TRUE(saveIsStored()) << agentLog();
    const auto deadline = Clock::now() + 90s;
    int kills = 0;
    for (; kills < 6 && Clock::now() < deadline; ++kills) {
        ASSERT_TRUE(waitFor([&] { return runsEnded(); })) << agentLog();
        // Read again in each round, because each kill brings a runner with a new pid.
        const pid_t runner = runnerPid();
        ASSERT_GT(runner, 0);
        // Lived long enough not to be taken for a runner that crashes at its start.
        std::this_thread::sleep_for(std::chrono::milliseconds(300 + m_random() % 500));
        // A result of 0 shows that the pid still existed, so a runner that had already ended by
        // itself is not counted as a kill.
        ASSERT_EQ(::kill(runner, SIGKILL), 0);
        // Saved at once: no runner watches the file for a moment, and nothing else starts one.
        ASSERT_TRUE(saveIsStored()) << "kill " << kills << "\n" << agentLog();
    }
    EXPECT_GE(kills, 3);
}
