/*
 * Reads and sets permission bits and carries a modification time from one file to another, telling
 * of failure only by an empty or false result.
 */
#include "platform/files/FileStamps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::optional<mode_t> fileMode(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    // The mask drops the file type and keeps the set-ID and sticky bits.
    return info.st_mode & 07777;
}

bool setFileModeWithoutFollowing(const std::string& path, mode_t mode)
{
    // Opened for reading only: a file without write permission can still have its mode changed.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    const bool changed = ::fchmod(fd, mode) == 0;
    ::close(fd);
    return changed;
}

bool copyModificationDate(const std::string& source, const std::string& path)
{
    struct stat info {};
    if (::stat(source.c_str(), &info) != 0)
        return false;
    // The first entry is the access time, which UTIME_OMIT leaves as it is.
    const struct timespec times[2] = {{0, UTIME_OMIT}, info.st_mtim};
    return ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

} // namespace platform
