/*
 * Reads and changes the immutable flag through one descriptor per call, so the flag word that is
 * read and the one written back belong to the same inode.
 */
#include "platform/files/FileFlags.h"

#include "platform/process/ChildProcess.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>

namespace platform {
namespace {

// Only regular files and folders carry the flag; opening anything else could block or have effects.
UniqueFd openForFlags(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !(S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)))
        return UniqueFd();
    return UniqueFd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
}

} // namespace

bool isImmutable(const std::string& path)
{
    UniqueFd fd = openForFlags(path);
    int flags = 0;
    return fd && ::ioctl(fd.get(), FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_IMMUTABLE_FL) != 0;
}

bool setImmutable(const std::string& path, bool immutable)
{
    UniqueFd fd = openForFlags(path);
    int flags = 0;
    if (!fd || ::ioctl(fd.get(), FS_IOC_GETFLAGS, &flags) != 0)
        return false;
    // The whole flag word goes back with one bit changed, so the inode's other flags survive. When
    // the bit already has the wanted value nothing is written, and no right to change flags is
    // needed.
    const int wanted = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    return wanted == flags || ::ioctl(fd.get(), FS_IOC_SETFLAGS, &wanted) == 0;
}

} // namespace platform
