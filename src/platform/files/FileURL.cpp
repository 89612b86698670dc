/*
 * Builds file URLs by walking the path byte by byte, so a multi-byte character becomes several
 * escapes.
 */
#include "platform/files/FileURL.h"

namespace platform {

std::string fileURLForPath(const std::string& absolutePath) { return "file://" + urlEscapedPath(absolutePath); }

std::string urlEscapedPath(const std::string& path)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    // The bytes are taken unsigned so that c >> 4 stays within 0 to 15; a space, 0x20, becomes
    // %20.
    for (unsigned char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                           c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            escaped += static_cast<char>(c);
        } else {
            escaped += '%';
            escaped += kHex[c >> 4];
            escaped += kHex[c & 0xF];
        }
    }
    return escaped;
}

} // namespace platform
