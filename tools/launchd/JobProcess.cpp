/*
 * Starts a job's program with fork and exec and tells the parent whether the exec worked. Both
 * ends of the pipe are close-on-exec: a successful exec closes the child's end and the parent
 * reads end-of-file, while a failed one sends its errno first. spawnJob therefore waits until the
 * exec is decided, not until the program ends, and leaves reaping the process to its caller.
 */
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
[[noreturn]] void runChild(const JobDefinition& job, char* const* argv, int errorPipe)
{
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
        // When the parent runs with a standard stream closed, open can return 0, 1 or 2, and
        // closing that number would undo the redirection.
        if (null > STDERR_FILENO)
            ::close(null);
    }
    (void)!::chdir("/");
    if (job.nice)
        ::setpriority(PRIO_PROCESS, 0, *job.nice);
    // Process 0 means the calling one, and the value is 3 << 13 = 24576. The class survives the
    // exec.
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

SpawnResult spawnJob(const JobDefinition& job)
{
    // Built before the fork, since the child must not allocate memory. The pointers refer to the
    // strings in job.arguments.
    std::vector<char*> argv;
    for (const std::string& argument : job.arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    int errorPipe[2];
    if (::pipe2(errorPipe, O_CLOEXEC) != 0)
        return {-1, std::string("could not make a pipe: ") + std::strerror(errno)};
    const pid_t pid = ::fork();
    if (pid == 0)
        runChild(job, argv.data(), errorPipe[1]);
    // close may overwrite errno, so the fork's reason is saved first. The parent's write end has
    // to be closed before the read, which would otherwise never see end-of-file.
    const int forkError = errno;
    ::close(errorPipe[1]);
    SpawnResult result{pid, {}};
    if (pid < 0) {
        result.error = std::string("could not start a process: ") + std::strerror(forkError);
    } else {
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
