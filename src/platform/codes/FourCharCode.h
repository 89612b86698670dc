#pragma once

#include <cstdint>

namespace platform {

// A four-character code ('KeyG', 'utf8', ...) as the 32-bit value whose bytes, most significant
// first, are the four characters.
using FourCharCode = std::uint32_t;

constexpr FourCharCode fourCharCode(const char (&code)[5])
{
    return (FourCharCode(static_cast<unsigned char>(code[0])) << 24) |
           (FourCharCode(static_cast<unsigned char>(code[1])) << 16) |
           (FourCharCode(static_cast<unsigned char>(code[2])) << 8) | FourCharCode(static_cast<unsigned char>(code[3]));
}

} // namespace platform
