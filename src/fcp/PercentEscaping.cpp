#include "fcp/PercentEscaping.h"

#include <string_view>

namespace reelkeep {

std::string percentEscapedPath(const std::string& path)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    // Control characters, space, non-ASCII bytes and the characters a URL never holds unescaped.
    static constexpr std::string_view kEscaped = "\"%<>[\\]^`{|}";
    std::string escaped;
    escaped.reserve(path.size());
    for (unsigned char c : path) {
        if (c <= 0x20 || c >= 0x7F || kEscaped.find(static_cast<char>(c)) != std::string_view::npos) {
            escaped += '%';
            escaped += kHex[c >> 4];
            escaped += kHex[c & 0xF];
        } else {
            escaped += static_cast<char>(c);
        }
    }
    return escaped;
}

} // namespace reelkeep
