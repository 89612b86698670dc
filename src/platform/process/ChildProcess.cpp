#include "platform/process/ChildProcess.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform {

void UniqueFd::reset(int fd) noexcept
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
}

struct ChildProcess::State {
    std::string launchPath;
    std::vector<std::string> arguments;
    std::array<Stream, 3> streams{Stream::Null, Stream::Null, Stream::Null};
    std::array<UniqueFd, 3> parentEnds;

    // Guards pid and status. The child is reaped only under this lock, so a signal sent under it
    // can never reach a process that reused the number.
    mutable std::mutex lock;
    // Held by the one thread that blocks waiting for the exit.
    std::mutex waitLock;
    pid_t pid = 0;
    std::optional<int> status;
    bool signalled = false;
    bool terminateOnStart = false;

    // Takes the exit status if the child has ended; needs lock.
    void reapIfExited()
    {
        if (pid <= 0 || status)
            return;
        int raw = 0;
        const pid_t result = ::waitpid(pid, &raw, WNOHANG);
        if (result == pid) {
            signalled = WIFSIGNALED(raw);
            status = signalled ? WTERMSIG(raw) : WEXITSTATUS(raw);
        } else if (result < 0 && errno == ECHILD) {
            // Reaped behind our back (SIGCHLD ignored): the status is lost.
            status = -1;
        }
    }
};

namespace {

class SpawnSetup {
public:
    SpawnSetup()
    {
        m_actionsOk = posix_spawn_file_actions_init(&m_actions) == 0;
        m_attrOk = posix_spawnattr_init(&m_attr) == 0;
    }
    ~SpawnSetup()
    {
        if (m_actionsOk)
            posix_spawn_file_actions_destroy(&m_actions);
        if (m_attrOk)
            posix_spawnattr_destroy(&m_attr);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    bool ok() const { return m_actionsOk && m_attrOk; }
    posix_spawn_file_actions_t* actions() { return &m_actions; }
    posix_spawnattr_t* attr() { return &m_attr; }

private:
    posix_spawn_file_actions_t m_actions{};
    posix_spawnattr_t m_attr{};
    bool m_actionsOk = false;
    bool m_attrOk = false;
};

// Keeps a pipe end clear of 0, 1 and 2 so that the dup2 onto a standard stream always clears
// close-on-exec (a dup2 onto itself would not).
int moveAboveStandardStreams(int fd)
{
    if (fd > STDERR_FILENO)
        return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    ::close(fd);
    return moved;
}

} // namespace

ChildProcess::ChildProcess() : m_state(std::make_unique<State>()) {}

ChildProcess::ChildProcess(std::string launchPath, std::vector<std::string> arguments) : ChildProcess()
{
    m_state->launchPath = std::move(launchPath);
    m_state->arguments = std::move(arguments);
}

ChildProcess::~ChildProcess()
{
    if (!m_state || m_state->pid <= 0)
        return;
    {
        std::lock_guard guard(m_state->lock);
        m_state->reapIfExited();
        if (m_state->status)
            return;
    }
    try {
        std::thread([pid = m_state->pid] {
            while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the child stays a zombie until this process ends.
    }
}

ChildProcess::ChildProcess(ChildProcess&&) noexcept = default;

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept
{
    if (this != &other) {
        ChildProcess previous(std::move(*this));
        m_state = std::move(other.m_state);
    }
    return *this;
}

void ChildProcess::setLaunchPath(std::string path)
{
    if (m_state && m_state->pid == 0)
        m_state->launchPath = std::move(path);
}

void ChildProcess::setArguments(std::vector<std::string> arguments)
{
    if (m_state && m_state->pid == 0)
        m_state->arguments = std::move(arguments);
}

void ChildProcess::setStandardInput(Stream stream)
{
    if (m_state && m_state->pid == 0)
        m_state->streams[STDIN_FILENO] = stream;
}

void ChildProcess::setStandardOutput(Stream stream)
{
    if (m_state && m_state->pid == 0)
        m_state->streams[STDOUT_FILENO] = stream;
}

void ChildProcess::setStandardError(Stream stream)
{
    if (m_state && m_state->pid == 0)
        m_state->streams[STDERR_FILENO] = stream;
}

const std::string& ChildProcess::launchPath() const
{
    static const std::string none;
    return m_state ? m_state->launchPath : none;
}

const std::vector<std::string>& ChildProcess::arguments() const
{
    static const std::vector<std::string> none;
    return m_state ? m_state->arguments : none;
}

bool ChildProcess::start(int* error)
{
    const auto fail = [error](int number) {
        if (error)
            *error = number;
        return false;
    };
    if (!m_state || m_state->pid != 0)
        return fail(EALREADY);
    State& state = *m_state;

    SpawnSetup setup;
    if (!setup.ok())
        return fail(ENOMEM);

    std::array<UniqueFd, 3> childEnds;
    std::array<UniqueFd, 3> parentEnds;
    for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream) {
        const bool input = stream == STDIN_FILENO;
        int rc = 0;
        if (state.streams[stream] == Stream::Null) {
            rc = posix_spawn_file_actions_addopen(setup.actions(), stream, "/dev/null", input ? O_RDONLY : O_WRONLY, 0);
        } else {
            int ends[2];
            if (::pipe2(ends, O_CLOEXEC) != 0)
                return fail(errno);
            UniqueFd readEnd(moveAboveStandardStreams(ends[0]));
            UniqueFd writeEnd(moveAboveStandardStreams(ends[1]));
            if (!readEnd || !writeEnd)
                return fail(EMFILE);
            childEnds[stream] = std::move(input ? readEnd : writeEnd);
            parentEnds[stream] = std::move(input ? writeEnd : readEnd);
            rc = posix_spawn_file_actions_adddup2(setup.actions(), childEnds[stream].get(), stream);
        }
        if (rc != 0)
            return fail(rc);
    }
    // The parent's descriptors without close-on-exec stay with the parent.
    if (const int rc = posix_spawn_file_actions_addclosefrom_np(setup.actions(), STDERR_FILENO + 1); rc != 0)
        return fail(rc);

    // Ignored signals and a blocked mask would otherwise survive the exec.
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(setup.attr(), &none);
    posix_spawnattr_setsigdefault(setup.attr(), &all);
    posix_spawnattr_setflags(setup.attr(), POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv;
    argv.reserve(state.arguments.size() + 2);
    argv.push_back(state.launchPath.data());
    for (std::string& argument : state.arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int rc = posix_spawn(&pid, state.launchPath.c_str(), setup.actions(), setup.attr(), argv.data(), environ);
    if (rc != 0)
        return fail(rc);

    std::lock_guard guard(state.lock);
    state.pid = pid;
    state.parentEnds = std::move(parentEnds);
    if (state.terminateOnStart)
        ::kill(pid, SIGTERM);
    return true;
}

bool ChildProcess::hasStarted() const { return processIdentifier() > 0; }

pid_t ChildProcess::processIdentifier() const
{
    if (!m_state)
        return 0;
    std::lock_guard guard(m_state->lock);
    return m_state->pid;
}

bool ChildProcess::isRunning() const
{
    if (!m_state)
        return false;
    std::lock_guard guard(m_state->lock);
    if (m_state->pid <= 0 || m_state->status)
        return false;
    // Looks without reaping: only the waiting thread reaps, so it never waits on a stale number.
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(m_state->pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
        return false;
    return info.si_pid == 0;
}

int ChildProcess::waitUntilExit()
{
    if (!m_state)
        return -1;
    State& state = *m_state;
    std::lock_guard waiting(state.waitLock);
    for (;;) {
        pid_t pid = 0;
        {
            std::lock_guard guard(state.lock);
            if (state.status)
                return *state.status;
            if (state.pid <= 0)
                return -1;
            pid = state.pid;
        }
        siginfo_t info{};
        const int rc = ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT);
        if (rc != 0 && errno == EINTR)
            continue;
        std::lock_guard guard(state.lock);
        state.reapIfExited();
        if (rc != 0 && !state.status)
            state.status = -1; // nothing left to wait for
    }
}

void ChildProcess::terminate()
{
    if (!m_state)
        return;
    std::lock_guard guard(m_state->lock);
    if (m_state->pid == 0)
        m_state->terminateOnStart = true;
    else if (m_state->pid > 0 && !m_state->status)
        ::kill(m_state->pid, SIGTERM);
}

std::optional<int> ChildProcess::terminationStatus() const
{
    if (!m_state)
        return std::nullopt;
    std::lock_guard guard(m_state->lock);
    return m_state->status;
}

bool ChildProcess::terminatedBySignal() const
{
    if (!m_state)
        return false;
    std::lock_guard guard(m_state->lock);
    return m_state->status && m_state->signalled;
}

UniqueFd ChildProcess::takeStandardInput()
{
    return m_state ? std::move(m_state->parentEnds[STDIN_FILENO]) : UniqueFd();
}

UniqueFd ChildProcess::takeStandardOutput()
{
    return m_state ? std::move(m_state->parentEnds[STDOUT_FILENO]) : UniqueFd();
}

UniqueFd ChildProcess::takeStandardError()
{
    return m_state ? std::move(m_state->parentEnds[STDERR_FILENO]) : UniqueFd();
}

} // namespace platform
