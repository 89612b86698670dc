#include "platform/privileges/PrivilegedChannel.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <unistd.h>

namespace platform::PrivilegedChannel {
namespace {

// A helper that has gone must show as a failed write, not end the program with SIGPIPE: the
// signal is held back for this thread while it writes and a pending one is taken away.
class SigpipeHeld {
public:
    SigpipeHeld()
    {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        m_wasPending = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &m_pipe, &m_previous);
    }
    ~SigpipeHeld()
    {
        if (!m_wasPending) {
            const timespec none{0, 0};
            while (sigtimedwait(&m_pipe, nullptr, &none) == SIGPIPE) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
    }
    SigpipeHeld(const SigpipeHeld&) = delete;
    SigpipeHeld& operator=(const SigpipeHeld&) = delete;

private:
    sigset_t m_pipe{};
    sigset_t m_previous{};
    bool m_wasPending = false;
};

bool writeAll(int fd, const void* data, std::size_t size)
{
    const SigpipeHeld held;
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool readAll(int fd, void* data, std::size_t size)
{
    char* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t got = ::read(fd, bytes, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

std::optional<std::uint32_t> readNumber(int fd)
{
    std::uint32_t value = 0;
    if (!readAll(fd, &value, sizeof value))
        return std::nullopt;
    return value;
}

} // namespace

bool fitsRequest(const std::vector<std::string>& command)
{
    if (command.empty() || command.size() > kMaxStrings)
        return false;
    for (const std::string& part : command)
        if (part.size() > kMaxStringBytes || part.find('\0') != std::string::npos)
            return false;
    return true;
}

bool writeRequest(int fd, const std::vector<std::string>& command)
{
    if (!fitsRequest(command))
        return false;
    // One buffer, so that a request is never interleaved with another thread's.
    std::string frame;
    auto append = [&](std::uint32_t value) { frame.append(reinterpret_cast<const char*>(&value), sizeof value); };
    append(static_cast<std::uint32_t>(command.size()));
    for (const std::string& part : command) {
        append(static_cast<std::uint32_t>(part.size()));
        frame += part;
    }
    return writeAll(fd, frame.data(), frame.size());
}

std::optional<std::vector<std::string>> readRequest(int fd)
{
    const auto count = readNumber(fd);
    if (!count || *count == 0 || *count > kMaxStrings)
        return std::nullopt;
    std::vector<std::string> command;
    for (std::uint32_t i = 0; i < *count; ++i) {
        const auto size = readNumber(fd);
        if (!size || *size > kMaxStringBytes)
            return std::nullopt;
        std::string part(*size, '\0');
        if (!readAll(fd, part.data(), part.size()) || part.find('\0') != std::string::npos)
            return std::nullopt;
        command.push_back(std::move(part));
    }
    return command;
}

bool writeStatus(int fd, std::int32_t status) { return writeAll(fd, &status, sizeof status); }

std::optional<std::int32_t> readStatus(int fd)
{
    std::int32_t status = 0;
    if (!readAll(fd, &status, sizeof status))
        return std::nullopt;
    return status;
}

} // namespace platform::PrivilegedChannel
