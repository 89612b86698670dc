/*
 * Makes the folder if needed, then judges whatever stands at the path.
 */
#include "platform/files/PrivateFolder.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::optional<std::string> privateFolder(const std::string& base, const std::string& prefix)
{
    const std::string path = base + (base.ends_with('/') ? "" : "/") + prefix + "-" + std::to_string(::geteuid());
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return std::nullopt;
    struct stat status {};
    // EEXIST says nothing about who made the folder, hence these checks; lstat() looks at a link
    // itself, not its target.
    if (::lstat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid() ||
        (status.st_mode & 077) != 0)
        return std::nullopt;
    return path;
}

} // namespace platform
