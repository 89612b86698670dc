/*
 * Keeps the attribute's bytes in one array that the accessors decode in place, so changing one
 * field of what read() returned and calling write() carries the other bytes along.
 */
#include "platform/files/FinderInfo.h"

#include <sys/stat.h>
#include <sys/xattr.h>

namespace platform {

void FinderInfo::setFlags(std::uint16_t flags)
{
    m_bytes[8] = static_cast<std::uint8_t>(flags >> 8);
    m_bytes[9] = static_cast<std::uint8_t>(flags);
}

std::uint32_t FinderInfo::read32(size_t offset) const
{
    // Each byte is widened before its shift, since a byte of 0x80 or more shifted by 24 would not
    // fit an int.
    return static_cast<std::uint32_t>(m_bytes[offset]) << 24 | static_cast<std::uint32_t>(m_bytes[offset + 1]) << 16 |
           static_cast<std::uint32_t>(m_bytes[offset + 2]) << 8 | m_bytes[offset + 3];
}

void FinderInfo::write32(size_t offset, std::uint32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        m_bytes[offset + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

std::optional<FinderInfo> FinderInfo::read(const std::string& path)
{
    // stat tells a missing item from one that merely lacks the attribute.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    FinderInfo result;
    // Other programs may have stored fewer bytes; what is missing stays zero.
    ::getxattr(path.c_str(), kAttributeName, result.m_bytes.data(), result.m_bytes.size());
    return result;
}

bool FinderInfo::write(const std::string& path) const
{
    return ::setxattr(path.c_str(), kAttributeName, m_bytes.data(), m_bytes.size(), 0) == 0;
}

} // namespace platform
