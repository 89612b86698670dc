/*
 * Parses a decimal 32-bit integer after leading blanks and an optional sign, stopping at the first
 * non-digit; no digits give 0, and values out of range clamp to the nearest limit.
 */
#include "platform/text/IntegerValue.h"

#include <limits>

namespace reelkeep {

std::int32_t integerValue(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // This is 2147483648, the magnitude of the smallest int32, so a negative number can reach it;
    // a positive one is cut to 2147483647 below.
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        // Clamping after each digit keeps the 64-bit product from overflowing, however long the
        // number is.
        if (magnitude > limit)
            magnitude = limit;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

} // namespace reelkeep
