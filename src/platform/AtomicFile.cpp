#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

std::string folderOf(const std::string& path)
{
    auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool fail(std::string* error, const std::string& what)
{
    if (error)
        *error = what + ": " + std::strerror(errno);
    return false;
}

} // namespace

bool writeFileAtomically(const std::string& path, std::string_view contents, std::string* error)
{
    std::string temp = folderOf(path) + "/.tmp." + path.substr(path.rfind('/') + 1) + ".XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0)
        return fail(error, "cannot create a temporary file beside " + path);

    const char* data = contents.data();
    size_t left = contents.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            fail(error, "cannot write " + temp);
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    // Keep the permissions of a file that is replaced; new files get the usual 0644.
    struct stat existing {};
    fchmod(fd, ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644);
    const bool synced = ::fsync(fd) == 0;
    if (::close(fd) != 0 || !synced) {
        fail(error, "cannot flush " + temp);
        ::unlink(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        fail(error, "cannot replace " + path);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool readWholeFile(const std::string& path, std::string& contents)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // An empty file sets the fail bit on buffer, not the bad bit on in, so it still succeeds with
    // empty contents.
    if (in.bad())
        return false;
    contents = std::move(buffer).str();
    return true;
}

} // namespace platform
