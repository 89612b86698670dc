/*
 * Copies a file through a TemporaryFile made for the target, which is written in full and then
 * committed, either over the target or only as a new file. An error before the commit returns
 * early, so the target has not been touched. A separate function compares two files by content.
 */
#include "platform/files/FileReplacement.h"

#include "platform/files/ResolvedPath.h"
#include "platform/files/TemporaryFile.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sys/stat.h>

namespace platform {
namespace {

constexpr mode_t kDefaultMode = 0644;

Outcome writeCopy(const std::string& source, const std::string& target, mode_t mode, bool replace)
{
    std::ifstream in(source, std::ios::binary);
    if (!in)
        return Failure{source, source, errno};
    auto temporary = TemporaryFile::create(target, mode);
    if (!temporary)
        return temporary.failure();
    // The process's umask must not narrow the mode asked for.
    if (::fchmod(temporary->fd(), mode) != 0)
        return Failure{{}, temporary->path(), errno};
    std::array<char, 1 << 16> buffer{};
    while (in) {
        // The last read may come up short and set the fail state, so gcount tells how much to
        // write: 70000 bytes arrive as 65536 and then 4464.
        in.read(buffer.data(), buffer.size());
        if (in.gcount() == 0)
            continue;
        if (Outcome written = temporary->write(buffer.data(), static_cast<size_t>(in.gcount())); !written)
            return written;
    }
    if (in.bad())
        return Failure{source, source, 0, "read error"};
    return temporary->commit(replace);
}

} // namespace

Outcome replaceFileKeepingMode(const std::string& source, const std::string& target)
{
    // Resolved first, so that the commit replaces the real file and not the link to it.
    const std::string file = resolvingSymlinksInPath(target);
    struct stat status {};
    const mode_t mode = ::stat(file.c_str(), &status) == 0 ? (status.st_mode & 07777) : kDefaultMode;
    return writeCopy(source, file, mode, true);
}

Outcome copyToNewFile(const std::string& source, const std::string& destination)
{
    return writeCopy(source, destination, kDefaultMode, false);
}

bool filesHaveSameContent(const std::string& first, const std::string& second)
{
    std::ifstream a(first, std::ios::binary);
    std::ifstream b(second, std::ios::binary);
    if (!a || !b)
        return false;
    std::array<char, 1 << 16> left{};
    std::array<char, 1 << 16> right{};
    while (a && b) {
        a.read(left.data(), left.size());
        b.read(right.data(), right.size());
        // Comparing the counts first keeps memcmp to bytes both reads delivered, and files of
        // different length part here.
        if (a.gcount() != b.gcount() || std::memcmp(left.data(), right.data(), static_cast<size_t>(a.gcount())) != 0)
            return false;
    }
    return a.eof() && b.eof();
}

} // namespace platform
