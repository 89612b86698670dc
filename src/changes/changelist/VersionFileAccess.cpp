/*
 * Reads the size and date of version files, opens them for one sequential pass and compares two of
 * them byte by byte. System errors come back as failures carrying errno, except in the comparison,
 * where an unreadable file counts as different.
 */
#include "changes/changelist/VersionFileAccess.h"

#include "platform/files/FullRead.h"
#include "platform/process/ChildProcess.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace reelkeep {
namespace {

constexpr std::size_t kChunk = 1 << 16;

// The path given first yields the "<path>: <reason>" wording; versionFileAttributes leaves that
// part empty to get the reason alone.
platform::Failure notOpened(const std::string& path, int number) { return platform::Failure{path, path, number}; }

} // namespace

platform::Result<VersionFileAttributes> versionFileAttributes(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return platform::Failure{{}, path, errno};
    using namespace std::chrono;
    // Summed in nanoseconds, then cast explicitly because the system clock may tick more coarsely.
    const auto sinceEpoch = seconds(info.st_mtim.tv_sec) + nanoseconds(info.st_mtim.tv_nsec);
    return VersionFileAttributes{static_cast<std::uint64_t>(info.st_size),
                                 platform::PlistDate(duration_cast<system_clock::duration>(sinceEpoch))};
}

platform::Result<SequentialFile> SequentialFile::open(const std::string& path)
{
    platform::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (!fd || ::fstat(fd.get(), &info) != 0)
        return notOpened(path, errno);
    // A folder opens, but cannot be read.
    if (S_ISDIR(info.st_mode))
        return notOpened(path, EISDIR);
    ::posix_fadvise(fd.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    return SequentialFile(std::move(fd));
}

// The pages read are clean, so the cache can let go of them at once.
SequentialFile::~SequentialFile()
{
    // A moved-from object has no descriptor left and skips this. Otherwise the descriptor is still
    // open here, since members are destroyed after this body.
    if (m_fd)
        ::posix_fadvise(m_fd.get(), 0, 0, POSIX_FADV_DONTNEED);
}

bool filesHaveSameContents(const std::string& first, const std::string& second)
{
    const platform::UniqueFd a(::open(first.c_str(), O_RDONLY | O_CLOEXEC));
    const platform::UniqueFd b(::open(second.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat infoA {};
    struct stat infoB {};
    // Different sizes settle the question without reading any content.
    if (!a || !b || ::fstat(a.get(), &infoA) != 0 || ::fstat(b.get(), &infoB) != 0 || infoA.st_size != infoB.st_size)
        return false;
    std::array<char, kChunk> bufferA{};
    std::array<char, kChunk> bufferB{};
    for (;;) {
        const ssize_t countA = platform::readFully(a.get(), bufferA.data(), bufferA.size());
        const ssize_t countB = platform::readFully(b.get(), bufferB.data(), bufferB.size());
        if (countA < 0 || countA != countB)
            return false;
        if (std::memcmp(bufferA.data(), bufferB.data(), static_cast<std::size_t>(countA)) != 0)
            return false;
        // A short block marks the end of both files. With exactly 65536 bytes each, the first
        // round fills the buffers and a second one reads 0 bytes and returns true; empty files do
        // so in the first.
        if (static_cast<std::size_t>(countA) < bufferA.size())
            return true;
    }
}

} // namespace reelkeep
