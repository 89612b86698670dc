#include "platform/files/BoundedFileRead.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

Failure failed(const std::string& path, int number) { return Failure{path, path, number}; }

Failure failed(const std::string& path, const std::string& reason) { return Failure{path, path, 0, reason}; }

std::string largerThan(std::size_t maxBytes) { return "larger than " + std::to_string(maxBytes) + " bytes"; }

class ReadFd {
public:
    explicit ReadFd(const std::string& path) : m_fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC))
    {
    }
    ~ReadFd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    ReadFd(const ReadFd&) = delete;
    ReadFd& operator=(const ReadFd&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

Result<std::string> readRegularFile(const std::string& path, std::size_t maxBytes)
{
    // Non-blocking, so that opening a FIFO returns at once; only regular files are read.
    ReadFd fd(path);
    if (fd.get() < 0)
        return failed(path, errno);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        return failed(path, errno);
    if (!S_ISREG(info.st_mode))
        return failed(path, "not a regular file");
    if (static_cast<std::size_t>(info.st_size) > maxBytes)
        return failed(path, largerThan(maxBytes));

    std::string bytes;
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t filled = 0;
    for (;;) {
        // A file that grows while it is read gets one byte of room beyond the limit to show it.
        if (filled == bytes.size()) {
            if (bytes.size() > maxBytes)
                return failed(path, largerThan(maxBytes));
            bytes.resize(std::min(maxBytes + 1, bytes.size() + 65536));
        }
        const ssize_t got = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return failed(path, errno);
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return bytes;
}

} // namespace platform
