#pragma once

#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform {

// A file descriptor with one owner; closed when the owner goes. Moving leaves the source empty.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : m_fd(fd) {}
    ~UniqueFd() { reset(); }
    UniqueFd(UniqueFd&& other) noexcept : m_fd(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    int release() noexcept
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void reset(int fd = -1) noexcept;

private:
    int m_fd = -1;
};

// One child process started from an argument vector, never through a shell: configured, then
// started once. The three standard streams each go to the null device or to a pipe whose other end
// this object holds. Nothing of the parent's other descriptors or signal handling reaches the
// child; the environment and the working folder are inherited.
//
// isRunning, terminate and terminationStatus may be called from any thread, also while another
// thread waits in waitUntilExit. A child still running when its object goes away is left to run
// and reaped in the background, so it never stays a zombie.
class ChildProcess {
public:
    enum class Stream { Null, Pipe };

    ChildProcess();
    explicit ChildProcess(std::string launchPath, std::vector<std::string> arguments = {});
    ~ChildProcess();
    ChildProcess(ChildProcess&&) noexcept;
    ChildProcess& operator=(ChildProcess&&) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Configuration; ignored once started.
    void setLaunchPath(std::string path);
    void setArguments(std::vector<std::string> arguments);
    void setStandardInput(Stream stream);
    void setStandardOutput(Stream stream);
    void setStandardError(Stream stream);
    const std::string& launchPath() const;
    const std::vector<std::string>& arguments() const;

    // Starts the child with the launch path as argv[0] and the arguments after it. On failure
    // nothing runs and error (when given) receives the system error number.
    bool start(int* error = nullptr);
    bool hasStarted() const;
    pid_t processIdentifier() const; // 0 before the start

    // True from the start until the child has exited (an exited child not yet waited for is not running).
    bool isRunning() const;
    // Blocks until the child has exited and returns terminationStatus; -1 when it never started.
    int waitUntilExit();
    // Asks the child to end (SIGTERM); does nothing after the exit. Asked before the start, the child
    // is sent the signal as soon as it has started.
    void terminate();
    // Once waited for: the exit code, or the signal number for a child ended by a signal.
    std::optional<int> terminationStatus() const;
    bool terminatedBySignal() const;

    // The parent's ends of the pipes asked for, to be taken once after the start: the write end of
    // standard input, the read ends of standard output and standard error. Empty for a null stream.
    UniqueFd takeStandardInput();
    UniqueFd takeStandardOutput();
    UniqueFd takeStandardError();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace platform
