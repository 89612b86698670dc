// A job whose run unloads and loads its own job (as "-reload" does) while its watched file is saved:
// however the save falls around the reload, a run starts after it.
#include "LaunchAgentsFixture.h"

#include <atomic>
#include <random>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Keeps every processor busy while it lives, so that the runner's replies come late as on a busy machine.
class ProcessorLoad {
public:
    ProcessorLoad()
    {
        for (unsigned i = 0; i < std::max(2u, std::thread::hardware_concurrency()); ++i)
            m_threads.emplace_back([this] {
                while (!m_stop) {
                }
            });
    }
    ~ProcessorLoad()
    {
        m_stop = true;
        for (std::thread& thread : m_threads)
            thread.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

class ReloadDuringChangeTest : public LaunchAgentsFixture {
protected:
    // Records how many saves the file had when the run started, then reloads its own job.
    std::string reloadingProgram(const std::string& watched, const std::string& jobFile) const
    {
        const std::string launchctlPath = (testpaths::toolsDir() / "launchctl").string();
        const std::string program = path("bin/reloading");
        std::ofstream(program) << "#!/bin/sh\n"
                               << "echo \"start $$ $(wc -l < '" << watched << "')\" >> '" << recordPath() << "'\n"
                               << "sleep 0.$(shuf -i 1-9 -n 1)\n"
                               << "'" << launchctlPath << "' unload '" << jobFile << "'\n"
                               << "sleep 0.0$(shuf -i 0-9 -n 1)\n"
                               << "'" << launchctlPath << "' load '" << jobFile << "'\n"
                               << "echo \"end $$\" >> '" << recordPath() << "'\n";
        fs::permissions(program, fs::perms::owner_all);
        return program;
    }

    bool aRunSaw(int saves) const
    {
        for (const std::string& line : recordLines("start "))
            if (std::stoi(line.substr(line.rfind(' ') + 1)) >= saves)
                return true;
        return false;
    }
    bool allRunsEnded() const { return recordLines("end ").size() == starts(); }
};

} // namespace

TEST_F(ReloadDuringChangeTest, ASaveAnywhereAroundTheReloadStartsTheJobAgain)
{
    const std::string watched = path("Movies/Cut.fcp");
    std::ofstream(watched) << "";
    const std::string job = path("Library/LaunchAgents/com.example.selfreload.plist");
    writeJob("com.example.selfreload",
             {{"Program", reloadingProgram(watched, job)}, {"WatchPaths", strings({watched})}});
    load(job);

    const ProcessorLoad busy;
    std::mt19937 random(24);
    const auto deadline = Clock::now() + 90s;
    int saves = 0;
    int rounds = 0;
    for (; rounds < 25 && Clock::now() < deadline; ++rounds) {
        std::ofstream(watched, std::ios::app) << "saved\n";
        ++saves;
        ASSERT_TRUE(waitUntil([&] { return aRunSaw(saves); }, 10s)) << "round " << rounds << "\n" << runnerLog();
        // The second save lands before, during or after the run's reload.
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 700));
        std::ofstream(watched, std::ios::app) << "saved\n";
        ++saves;
        ASSERT_TRUE(waitUntil([&] { return aRunSaw(saves) && allRunsEnded(); }, 10s))
            << "round " << rounds << ": the save during the reload was lost\n"
            << runnerLog();
    }
    EXPECT_GE(rounds, 5);
}
