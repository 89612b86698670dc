// The per-user agent runner: keeps the jobs that launchctl loads and runs them when they fall due.
// Started with the user's session ("--login": it then loads every job of ~/Library/LaunchAgents, as
// a login does) and by launchctl when none serves this home folder; stops by itself once it has had
// no job for the idle time, when its session bus goes away or when the home folder is deleted. A
// runner killed or crashed is started again by the process that started it first.
#include "AgentRunner.h"
#include "AgentService.h"
#include "LaunchdBus.h"
#include "RunnerSupervisor.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {

using launchd::AgentRunner;
using namespace std::chrono_literals;

constexpr auto kDefaultIdleTime = 10s;

std::chrono::milliseconds idleTimeFromArguments(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--idle-seconds") == 0)
            return std::chrono::milliseconds(static_cast<long long>(std::atof(argv[i + 1]) * 1000));
    return kDefaultIdleTime;
}

bool startedWithTheSession(int argc, char** argv)
{
    return std::any_of(argv + 1, argv + argc,
                       [](const char* argument) { return std::strcmp(argument, "--login") == 0; });
}

// SIGCHLD and the stop signals arrive as reads on a descriptor, in the one loop.
platform::UniqueFd takeSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    for (int signal : {SIGCHLD, SIGTERM, SIGINT, SIGHUP})
        sigaddset(&signals, signal);
    ::sigprocmask(SIG_BLOCK, &signals, nullptr);
    ::signal(SIGPIPE, SIG_IGN);
    return platform::UniqueFd(::signalfd(-1, &signals, SFD_NONBLOCK | SFD_CLOEXEC));
}

// Returns the reason to stop when one of the signals asks for it.
std::optional<std::string> readSignals(int fd, AgentRunner& runner)
{
    signalfd_siginfo info{};
    std::optional<std::string> stop;
    while (::read(fd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
        if (info.ssi_signo == SIGCHLD)
            runner.childrenExited();
        else
            stop = std::string("signal ") + ::strsignal(static_cast<int>(info.ssi_signo));
    }
    return stop;
}

int millisecondsUntil(AgentRunner::Clock::time_point when)
{
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(when - AgentRunner::Clock::now());
    return static_cast<int>(std::clamp<long long>(wait.count(), 0, 1000));
}

std::string runLoop(sdbus::IConnection& bus, AgentRunner& runner, int signalFd)
{
    for (;;) {
        const auto now = AgentRunner::Clock::now();
        const auto next = runner.runDueWork(now);
        if (auto reason = runner.reasonToStop(now))
            return *reason;

        const auto busPoll = bus.getEventLoopPollData();
        pollfd fds[] = {
            {busPoll.fd, busPoll.events, 0},
            {runner.watchFd(), POLLIN, 0},
            {signalFd, POLLIN, 0},
            {runner.mountFd(), POLLPRI, 0},
        };
        int timeout = millisecondsUntil(next);
        if (const int busTimeout = busPoll.getPollTimeout(); busTimeout >= 0)
            timeout = std::min(timeout, busTimeout);
        if (::poll(fds, std::size(fds), timeout) < 0 && errno != EINTR)
            return std::string("poll failed: ") + std::strerror(errno);

        if (fds[0].revents & (POLLHUP | POLLERR))
            return "the session bus went away";
        try {
            while (bus.processPendingRequest()) {
            }
        } catch (const sdbus::Error& error) {
            return "the session bus went away: " + error.getMessage();
        }
        if (fds[1].revents & POLLIN)
            runner.pathsChanged();
        if (fds[2].revents & POLLIN)
            if (auto reason = readSignals(signalFd, runner))
                return *reason;
        if (fds[3].revents & (POLLPRI | POLLERR))
            runner.mountTableChanged();
    }
}

} // namespace

int main(int argc, char** argv)
{
    const std::string home = launchd::homeFolder();
    if (home.empty())
        return 1;
    (void)!::chdir("/");
    launchd::superviseRunner(home);
    platform::UniqueFd signals = takeSignals();

    std::unique_ptr<sdbus::IConnection> bus;
    try {
        bus = sdbus::createSessionBusConnection();
    } catch (const sdbus::Error&) {
        return 1;
    }
    AgentRunner runner(home, idleTimeFromArguments(argc, argv));
    launchd::AgentService service(*bus, runner);
    try {
        bus->requestName(launchd::busNameForHome(home));
    } catch (const sdbus::Error&) {
        return 0; // another runner serves this home already
    }
    runner.log().write("launchd-agent", "started (pid " + std::to_string(::getpid()) + ")");
    runner.restore();
    if (startedWithTheSession(argc, argv))
        runner.loadLaunchAgents();
    runner.shutdown(runLoop(*bus, runner, signals.get()));
    return 0;
}
