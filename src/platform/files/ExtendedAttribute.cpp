#include "platform/files/ExtendedAttribute.h"

#include <cerrno>
#include <sys/xattr.h>

namespace platform {

std::optional<std::string> extendedAttribute(const std::string& path, const std::string& name)
{
    // The value may change between the size query and the read: ask again when it grew.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const ssize_t size = ::lgetxattr(path.c_str(), name.c_str(), nullptr, 0);
        if (size < 0)
            return std::nullopt;
        std::string value(static_cast<std::size_t>(size), '\0');
        const ssize_t read = ::lgetxattr(path.c_str(), name.c_str(), value.data(), value.size());
        if (read >= 0) {
            value.resize(static_cast<std::size_t>(read));
            return value;
        }
        if (errno != ERANGE)
            return std::nullopt;
    }
    return std::nullopt;
}

Outcome setExtendedAttribute(const std::string& path, const std::string& name, const std::string& value)
{
    if (::lsetxattr(path.c_str(), name.c_str(), value.data(), value.size(), 0) == 0)
        return {};
    return Failure{"cannot set " + name + " on " + path, path, errno};
}

bool removeExtendedAttribute(const std::string& path, const std::string& name)
{
    return ::lremovexattr(path.c_str(), name.c_str()) == 0 || errno == ENODATA;
}

} // namespace platform
