/*
 * Decodes URL escapes in one pass from left to right, giving up on the whole text at the first
 * non-ASCII byte.
 */
#include "changes/nodes/PercentDecoding.h"

namespace reelkeep {
namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::string percentDecodedASCII(std::string_view raw)
{
    if (raw.find('%') == std::string_view::npos)
        return std::string(raw);
    std::string decoded;
    decoded.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // A "%4" at the end lacks a second digit and stays as it is; "%41" gives 4 * 16 + 1 = 65,
        // an "A".
        const int high = raw[i] == '%' && i + 2 < raw.size() ? hexValue(raw[i + 1]) : -1;
        const int low = high >= 0 ? hexValue(raw[i + 2]) : -1;
        if (low < 0) {
            decoded += raw[i];
            continue;
        }
        const int byte = high * 16 + low;
        if (byte > 127)
            return std::string(raw);
        decoded += static_cast<char>(byte);
        // Skipping both digits keeps decoded output from being decoded again: "%2541" becomes
        // "%41".
        i += 2;
    }
    return decoded;
}

} // namespace reelkeep
