/*
 * Takes an exclusive flock on a lock file and ties it to a descriptor, which the destructor closes
 * to give the lock up.
 */
#include "platform/files/FileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace platform {

Result<FileLock> FileLock::acquire(const std::string& lockPath)
{
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return Failure{"cannot open the lock file " + lockPath, lockPath, errno};
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno == EINTR)
            continue;
        // Saved first, since close may overwrite errno.
        const int number = errno;
        ::close(fd);
        return Failure{"cannot lock " + lockPath, lockPath, number};
    }
    return FileLock(fd);
}

// The moved-from object keeps -1, so only one destructor closes the descriptor.
FileLock::FileLock(FileLock&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

FileLock::~FileLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace platform
