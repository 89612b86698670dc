/*
 * Shortens names to a byte limit by joining a cut start with a digest of the full name.
 */
#include "platform/files/FittedName.h"

#include <cstdint>
#include <cstdio>

namespace platform {
namespace {

constexpr std::size_t kDigestLength = 8;

// The stable digest folded to 32 bits.
std::string digestOf(const std::string& text)
{
    const std::uint64_t hash = stableDigest(text);
    char hex[kDigestLength + 1];
    // The folded value has at most eight digits, which with the terminator fill the buffer.
    std::snprintf(hex, sizeof hex, "%08llx", static_cast<unsigned long long>((hash >> 32) ^ (hash & 0xffffffffu)));
    return hex;
}

} // namespace

std::string fittedName(const std::string& name, std::size_t room)
{
    if (name.size() <= room)
        return name;
    // With room 255 the tail takes 9 bytes and the start keeps at most 246.
    const std::size_t tail = 1 + kDigestLength;
    return cutBetweenCharacters(name, room > tail ? room - tail : 0) + "~" + digestOf(name);
}

std::string cutBetweenCharacters(const std::string& name, std::size_t room)
{
    if (name.size() <= room)
        return name;
    // name[cut] is the first byte dropped; while it continues a UTF-8 character the cut moves
    // back, so "aé" with room 2 gives "a".
    std::size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        --cut;
    return name.substr(0, cut);
}

std::uint64_t stableDigest(const std::string& text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

} // namespace platform
