#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The code point that starts at offset, which moves past it; for a byte that starts no valid
// sequence (overlong forms, surrogates and values above U+10FFFF included) none, with offset
// moved past that one byte.
std::optional<char32_t> decodeUtf8(std::string_view text, std::size_t& offset);
bool isValidUtf8(std::string_view text);
// Appends the UTF-8 form of a code point.
void appendUtf8(char32_t codePoint, std::string& out);

} // namespace platform
