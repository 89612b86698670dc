// The agent runner killed while a job runs: the runner started next carries on with its jobs and
// its run, so that no job is lost and none runs twice at once.
#include "LaunchAgentsFixture.h"

#include <csignal>
#include <random>
#include <regex>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class RunnerRestartTest : public LaunchAgentsFixture {
protected:
    // The pid of the runner that started last, from its log.
    pid_t runnerPid() const
    {
        static const std::regex started(R"(launchd-agent: started \(pid (\d+)\))");
        const std::string log = runnerLog();
        pid_t pid = 0;
        for (std::sregex_iterator match(log.begin(), log.end(), started), end; match != end; ++match)
            pid = static_cast<pid_t>(std::stol((*match)[1]));
        return pid;
    }

    // A job that records, at each start, how many saves the watched file has seen by then.
    std::string countingProgram(const std::string& watched) const
    {
        const std::string program = path("bin/counting-job");
        std::ofstream(program) << "#!/bin/sh\n"
                               << "echo \"start $$ $(wc -l < '" << watched << "')\" >> '" << recordPath() << "'\n"
                               << "sleep 0.6\n"
                               << "echo \"end $$\" >> '" << recordPath() << "'\n";
        fs::permissions(program, fs::perms::owner_all);
        return program;
    }

    // Whether a run started after the save of that number.
    bool runSawSave(int save) const
    {
        for (const std::string& line : recordLines("start "))
            if (std::stoi(line.substr(line.rfind(' ') + 1)) >= save)
                return true;
        return false;
    }
    bool allRunsEnded() const { return recordLines("end ").size() == starts(); }

    void save(const std::string& watched)
    {
        std::ofstream(watched, std::ios::app) << "saved\n";
        ++m_saves;
    }

    int m_saves = 0;
};

} // namespace

TEST_F(RunnerRestartTest, AKilledRunnerLosesNoJobAndNeverRunsOneTwice)
{
    const std::string watched = path("Movies/Cut.fcp");
    std::ofstream(watched) << "v1";
    const std::string job =
        writeJob("com.example.survivor", {{"Program", countingProgram(watched)}, {"WatchPaths", strings({watched})}});
    load(job);

    std::mt19937 random(18);
    const auto deadline = Clock::now() + 60s;
    int rounds = 0;
    for (; rounds < 8 && Clock::now() < deadline; ++rounds) {
        save(watched);
        ASSERT_TRUE(waitUntil([&] { return runSawSave(m_saves); })) << runnerLog();
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 400));

        const pid_t runner = runnerPid();
        ASSERT_GT(runner, 0);
        ASSERT_EQ(::kill(runner, SIGKILL), 0);
        ASSERT_TRUE(waitUntil([&] { return ::kill(runner, 0) != 0; }));

        // launchctl starts a runner again; the job is still loaded, and a save while the earlier run
        // may still go on starts it once that run has ended.
        const Result listing = launchctl({"list"});
        ASSERT_EQ(listing.status, 0) << listing.error;
        ASSERT_NE(listing.output.find("\tcom.example.survivor\n"), std::string::npos) << listing.output;
        save(watched);
        ASSERT_TRUE(waitUntil([&] { return runSawSave(m_saves) && allRunsEnded(); })) << runnerLog();
    }

    std::ifstream in(recordPath());
    int running = 0;
    for (std::string line; std::getline(in, line);) {
        running += line.starts_with("start ") ? 1 : -1;
        EXPECT_LE(running, 1) << "two instances at once";
    }
    EXPECT_GE(rounds, 3);
}
