#include "platform/events/AppleEventWire.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::AppleEventWire {
namespace {

// Far beyond any export, and still well inside memory.
constexpr off_t kMaxBytes = off_t(4) << 30;
constexpr int kSeals = F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL;

} // namespace

int sealedFileWithBytes(std::span<const std::uint8_t> bytes)
{
    const int fd = ::memfd_create("apple-event", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0)
        return -1;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return -1;
        }
        done += static_cast<std::size_t>(written);
    }
    if (::fcntl(fd, F_ADD_SEALS, kSeals) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

OSResult<AppleEventDescriptor::Bytes> bytesOfSealedFile(int fd)
{
    // Sealed against change, the size read now is the size of the content, and the peer cannot
    // grow or shrink it while we read.
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxBytes ||
        (::fcntl(fd, F_GET_SEALS) & kSeals) != kSeals)
        return OSFailure{status::errAECorruptData};
    AppleEventDescriptor::Bytes bytes(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return OSFailure{status::errAECorruptData};
        done += static_cast<std::size_t>(got);
    }
    return bytes;
}

} // namespace platform::AppleEventWire
