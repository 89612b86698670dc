#include "JobProcess.h"

#include "IoPriority.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace launchd {
namespace {

// Only async-signal-safe calls between fork and exec. An exec failure goes back through the pipe.
[[noreturn]] void runChild(const JobDefinition& job, char* const* argv, int goAhead, int errorPipe)
{
    // No byte means the runner died before it recorded this run: its successor owes the start.
    char go = 0;
    ssize_t length = 0;
    while ((length = ::read(goAhead, &go, 1)) < 0 && errno == EINTR) {
    }
    if (length != 1)
        ::_exit(127);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::signal(SIGPIPE, SIG_DFL);
    ::setsid();
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        if (null > STDERR_FILENO)
            ::close(null);
    }
    (void)!::chdir("/");
    if (job.nice)
        ::setpriority(PRIO_PROCESS, 0, *job.nice);
    if (job.lowPriorityIO)
        ::syscall(SYS_ioprio_set, ioprio::whoProcess, 0, ioprio::value(ioprio::classIdle, 0));
    if (job.searchPath)
        ::execvp(job.program.c_str(), argv);
    else
        ::execv(job.program.c_str(), argv);
    const int reason = errno;
    (void)!::write(errorPipe, &reason, sizeof reason);
    ::_exit(127);
}

} // namespace

SpawnResult spawnJob(const JobDefinition& job, const std::function<void(pid_t)>& onMade)
{
    std::vector<char*> argv;
    for (const std::string& argument : job.arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    int goAhead[2];
    int errorPipe[2];
    if (::pipe2(goAhead, O_CLOEXEC) != 0)
        return {-1, std::string("could not make a pipe: ") + std::strerror(errno)};
    if (::pipe2(errorPipe, O_CLOEXEC) != 0) {
        const int pipeError = errno;
        ::close(goAhead[0]);
        ::close(goAhead[1]);
        return {-1, std::string("could not make a pipe: ") + std::strerror(pipeError)};
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(goAhead[1]);
        runChild(job, argv.data(), goAhead[0], errorPipe[1]);
    }
    const int forkError = errno;
    ::close(goAhead[0]);
    ::close(errorPipe[1]);
    SpawnResult result{pid, {}};
    if (pid < 0) {
        ::close(goAhead[1]);
        result.error = std::string("could not start a process: ") + std::strerror(forkError);
    } else {
        onMade(pid);
        (void)!::write(goAhead[1], "", 1);
        ::close(goAhead[1]);
        int reason = 0;
        ssize_t length = 0;
        while ((length = ::read(errorPipe[0], &reason, sizeof reason)) < 0 && errno == EINTR) {
        }
        if (length == sizeof reason)
            result.error = "could not run " + job.program + ": " + std::strerror(reason);
    }
    ::close(errorPipe[0]);
    return result;
}

} // namespace launchd
