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

bool fail(std::string* error, const std::string& reason)
{
    if (error)
        *error = reason;
    return false;
}

bool writeCopy(const std::string& source, const std::string& target, mode_t mode, bool replace, std::string* error)
{
    std::ifstream in(source, std::ios::binary);
    if (!in)
        return fail(error, source + ": " + std::strerror(errno));
    auto temporary = TemporaryFile::create(target, mode, error);
    if (!temporary)
        return false;
    // The process's umask must not narrow the mode asked for.
    if (::fchmod(temporary->fd(), mode) != 0)
        return fail(error, std::strerror(errno));
    std::array<char, 1 << 16> buffer{};
    while (in) {
        in.read(buffer.data(), buffer.size());
        if (in.gcount() > 0 && !temporary->write(buffer.data(), static_cast<size_t>(in.gcount()), error))
            return false;
    }
    if (in.bad())
        return fail(error, source + ": read error");
    return temporary->commit(replace, error);
}

} // namespace

bool replaceFileKeepingMode(const std::string& source, const std::string& target, std::string* error)
{
    const std::string file = resolvingSymlinksInPath(target);
    struct stat status {};
    const mode_t mode = ::stat(file.c_str(), &status) == 0 ? (status.st_mode & 07777) : kDefaultMode;
    return writeCopy(source, file, mode, true, error);
}

bool copyToNewFile(const std::string& source, const std::string& destination, std::string* error)
{
    return writeCopy(source, destination, kDefaultMode, false, error);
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
        if (a.gcount() != b.gcount() || std::memcmp(left.data(), right.data(), static_cast<size_t>(a.gcount())) != 0)
            return false;
    }
    return a.eof() && b.eof();
}

} // namespace platform
