#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

namespace platform {

// An element's digest as recorded: both lanes, the first with its lowest byte clear (a pugixml
// element reads it as its empty value), the second with its lowest bit set (a libxml2 element's
// mark that it has one).
using RecordedDigest = std::pair<std::uint64_t, std::uint64_t>;

// The digest of a subtree, taken in the same way whichever parser built the tree.
// What each part of a subtree is, so that parts of different kinds never read alike.
enum class Part : std::uint64_t {
    Element = 1,
    Attribute,
    Text,
    CData,
    EntityReference,
    Comment,
    Instruction,
    Other,
    Child,
    End,
};

// Two independent 64-bit lanes. Each word is taken in with a cheap step that is a bijection of the
// lane, and a finished digest is mixed through whole, so that a parent takes in well-spread words.
class DigestBuilder {
public:
    void add(Part part) { add(static_cast<std::uint64_t>(part)); }

    // The bytes and their length, so that "ab" + "c" and "a" + "bc" differ.
    void add(std::string_view text)
    {
        const std::size_t length = text.size();
        std::size_t done = 0;
        for (; done + sizeof(std::uint64_t) <= length; done += sizeof(std::uint64_t)) {
            std::uint64_t word = 0;
            std::memcpy(&word, text.data() + done, sizeof word);
            add(word);
        }
        if (done < length) {
            std::uint64_t word = 0;
            std::memcpy(&word, text.data() + done, length - done);
            add(word);
        }
        add(static_cast<std::uint64_t>(length));
    }
    // No text reads as empty text.
    void add(const char* text) { add(text ? std::string_view(text) : std::string_view()); }
    void add(const unsigned char* text) { add(reinterpret_cast<const char*>(text)); }

    void add(std::uint64_t word)
    {
        m_first = (m_first ^ word) * 0x9e3779b97f4a7c15ULL;
        m_first ^= m_first >> 29;
        m_second = (m_second + word) * 0xc2b2ae3d27d4eb4fULL;
        m_second ^= m_second >> 32;
    }

    void finish()
    {
        m_first = mix(m_first, 0xbf58476d1ce4e5b9ULL, 0x94d049bb133111ebULL);
        m_second = mix(m_second, 0xff51afd7ed558ccdULL, 0xc4ceb9fe1a85ec53ULL);
    }

    std::uint64_t first() const { return m_first; }
    std::uint64_t second() const { return m_second; }
    RecordedDigest recorded() const { return {m_first & ~std::uint64_t{0xFF}, m_second | 1}; }

private:
    static std::uint64_t mix(std::uint64_t x, std::uint64_t m1, std::uint64_t m2)
    {
        x ^= x >> 30;
        x *= m1;
        x ^= x >> 27;
        x *= m2;
        x ^= x >> 31;
        return x;
    }

    std::uint64_t m_first = 0x243f6a8885a308d3ULL;
    std::uint64_t m_second = 0x13198a2e03707344ULL;
};

} // namespace platform
