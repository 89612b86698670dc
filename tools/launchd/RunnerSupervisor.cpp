#include "RunnerSupervisor.h"

#include "AgentLog.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace launchd {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kRunnerLabel = "launchd-agent";
constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};
// A runner that dies this many times in a row this soon after its start cannot help itself by
// starting again.
constexpr int kMostQuickDeaths = 5;
constexpr auto kQuickDeath = 300ms;
constexpr auto kRestartPause = 100ms;

volatile sig_atomic_t g_runner = 0;
volatile sig_atomic_t g_stopAsked = 0;

// A stop asked of the supervisor (a logout, kill) is the runner's to carry out.
void passOnStop(int signal)
{
    g_stopAsked = 1;
    if (g_runner > 0)
        ::kill(static_cast<pid_t>(g_runner), signal);
}

void setStopHandlers(void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    for (int signal : kStopSignals)
        ::sigaction(signal, &action, nullptr);
}

int waitForRunner(pid_t runner)
{
    int status = 0;
    while (::waitpid(runner, &status, 0) < 0)
        if (errno != EINTR)
            return 0;
    return status;
}

} // namespace

void superviseRunner(const std::string& home)
{
    const AgentLog log(home);
    int quickDeaths = 0;
    for (;;) {
        const auto started = Clock::now();
        const pid_t runner = ::fork();
        if (runner < 0)
            return; // run unsupervised rather than not at all
        if (runner == 0) {
            setStopHandlers(SIG_DFL);
            return;
        }
        g_runner = runner;
        setStopHandlers(passOnStop);
        const int status = waitForRunner(runner);
        g_runner = 0;
        if (!WIFSIGNALED(status) || g_stopAsked)
            ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 0);
        const std::string death =
            "pid " + std::to_string(runner) + " ended by signal " + std::to_string(WTERMSIG(status));
        quickDeaths = Clock::now() - started < kQuickDeath ? quickDeaths + 1 : 0;
        if (quickDeaths >= kMostQuickDeaths) {
            log.write(kRunnerLabel, death + "; it keeps dying, so it is not started again");
            ::_exit(1);
        }
        log.write(kRunnerLabel, death + "; starting it again");
        std::this_thread::sleep_for(kRestartPause);
    }
}

} // namespace launchd
