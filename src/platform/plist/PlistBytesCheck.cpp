/*
 * Checks property-list bytes before parsing, so that a parser which recurses once per level gets
 * input of bounded depth. Bytes that start with the binary magic have their trailer, offsets and
 * references verified, and their object graph is walked with an explicit stack. Other bytes are
 * taken as XML text, where NUL bytes are refused and array and dict tags are counted. The XML path
 * judges nesting alone; malformed markup is left to the parser.
 */
#include "platform/plist/PlistBytesCheck.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {
namespace {

constexpr std::string_view kBinaryMagic = "bplist00";

bool startsWith(std::string_view text, std::size_t at, std::string_view prefix)
{
    return text.substr(at, prefix.size()) == prefix;
}

// Nesting of <array> and <dict> elements, skipping comments, CDATA and declarations. Counted on
// the raw text, before any parser sees it.
bool xmlNestingWithin(std::string_view xml, std::size_t maxDepth)
{
    std::size_t depth = 0;
    for (std::size_t at = xml.find('<'); at != std::string_view::npos; at = xml.find('<', at + 1)) {
        if (startsWith(xml, at, "<!--") || startsWith(xml, at, "<![CDATA[")) {
            at = xml.find(startsWith(xml, at, "<!--") ? "-->" : "]]>", at);
            if (at == std::string_view::npos)
                return true;
            continue;
        }
        const bool closing = startsWith(xml, at, "</");
        const std::size_t nameStart = at + (closing ? 2 : 1);
        std::size_t nameEnd = nameStart;
        while (nameEnd < xml.size() &&
               ((xml[nameEnd] >= 'a' && xml[nameEnd] <= 'z') || (xml[nameEnd] >= 'A' && xml[nameEnd] <= 'Z')))
            ++nameEnd;
        // The name is a run of letters, so a declaration, which starts with ? or !, gives an empty
        // name and is passed over.
        const std::string_view name = xml.substr(nameStart, nameEnd - nameStart);
        if (name != "array" && name != "dict")
            continue;
        const std::size_t tagEnd = xml.find('>', nameEnd);
        if (tagEnd == std::string_view::npos)
            return true;
        // A stray closing tag at depth 0 leaves it at 0, where an unsigned subtraction would wrap.
        // A self-closed element adds no level, because nothing can nest in it.
        if (closing)
            depth -= depth > 0 ? 1 : 0;
        else if (xml[tagEnd - 1] != '/' && ++depth > maxDepth)
            return false;
    }
    return true;
}

std::optional<std::uint64_t> bigEndian(std::string_view bytes, std::size_t at, std::size_t width)
{
    // Comparing the bytes left with width, not at + width with the size, keeps a huge at from
    // overflowing the sum. The two bytes 01 02 read as 0x0102, or 258.
    if (width == 0 || width > 8 || at > bytes.size() || bytes.size() - at < width)
        return std::nullopt;
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The layout of a binary property list: its trailer and the offset of every object.
class BinaryPlist {
public:
    explicit BinaryPlist(std::string_view bytes) : m_bytes(bytes) {}

    bool readTrailer()
    {
        if (m_bytes.size() < kBinaryMagic.size() + 32)
            return false;
        const std::size_t trailer = m_bytes.size() - 32;
        m_offsetSize = static_cast<unsigned char>(m_bytes[trailer + 6]);
        m_refSize = static_cast<unsigned char>(m_bytes[trailer + 7]);
        const auto count = bigEndian(m_bytes, trailer + 8, 8);
        const auto top = bigEndian(m_bytes, trailer + 16, 8);
        const auto table = bigEndian(m_bytes, trailer + 24, 8);
        if (!count || !top || !table || m_offsetSize == 0 || m_offsetSize > 8 || m_refSize == 0 || m_refSize > 8)
            return false;
        // The tests run in an order that keeps the arithmetic valid: table is compared with
        // trailer before the subtraction, and dividing avoids the overflow of count times offset
        // size. With the trailer at 100, the table at 90 and two-byte offsets, at most 5 objects
        // pass.
        if (*count == 0 || *top >= *count || *table > trailer || (trailer - *table) / m_offsetSize < *count)
            return false;
        m_count = *count;
        m_top = *top;
        m_table = static_cast<std::size_t>(*table);
        return true;
    }

    std::uint64_t top() const { return m_top; }
    std::uint64_t count() const { return m_count; }

    // The objects a container refers to (false for anything else, or when the object runs
    // outside the bytes, which is damaged).
    bool containerChildren(std::uint64_t object, std::vector<std::uint64_t>& refs, bool& damaged) const
    {
        refs.clear();
        // Damage is assumed until the object proves sound, so the early returns below report it
        // without setting it.
        damaged = true;
        // object must be below count(); readTrailer has made sure that the offset table has room
        // for that many entries.
        const auto offset = bigEndian(m_bytes, m_table + object * m_offsetSize, m_offsetSize);
        if (!offset || *offset >= m_table)
            return false;
        std::size_t at = static_cast<std::size_t>(*offset);
        const unsigned char marker = static_cast<unsigned char>(m_bytes[at++]);
        const unsigned kind = marker >> 4;
        if (kind != 0xA && kind != 0xC && kind != 0xD) {
            damaged = false;
            return false;
        }
        std::uint64_t length = marker & 0x0F;
        // A low nibble of 0xF means that an integer object holds the real length: AF 10 14 gives
        // width 1 and length 20, with the references starting three bytes past the marker's
        // position.
        if (length == 0x0F) {
            if (at >= m_bytes.size() || (static_cast<unsigned char>(m_bytes[at]) >> 4) != 0x1)
                return false;
            const std::size_t width = std::size_t{1} << (static_cast<unsigned char>(m_bytes[at]) & 0x0F);
            const auto extended = bigEndian(m_bytes, at + 1, width);
            if (!extended)
                return false;
            length = *extended;
            at += 1 + width;
        }
        // A dictionary stores a key and a value reference per entry, hence the doubling. The
        // product may wrap, but then length exceeds the byte count and is refused first.
        const std::uint64_t refCount = kind == 0xD ? length * 2 : length;
        if (length > m_bytes.size() || refCount > (m_table - std::min(at, m_table)) / m_refSize)
            return false;
        for (std::uint64_t i = 0; i < refCount; ++i) {
            const auto ref = bigEndian(m_bytes, at + i * m_refSize, m_refSize);
            if (!ref || *ref >= m_count)
                return false;
            refs.push_back(*ref);
        }
        damaged = false;
        return true;
    }

private:
    std::string_view m_bytes;
    std::size_t m_offsetSize = 0;
    std::size_t m_refSize = 0;
    std::uint64_t m_count = 0;
    std::uint64_t m_top = 0;
    std::size_t m_table = 0;
};

// Containers on the deepest path from the top object, each object measured once and without
// recursion; a cycle, damage or more than maxDepth containers fails.
bool binaryNestingWithin(std::string_view bytes, std::size_t maxDepth)
{
    BinaryPlist plist(bytes);
    if (!plist.readTrailer())
        return false;
    enum class State : std::uint8_t { Unseen, Open, Done };
    // readTrailer bounds the count by the size of the bytes, which also bounds these two tables.
    std::vector<State> state(plist.count(), State::Unseen);
    std::vector<std::size_t> height(plist.count(), 0); // containers from the object down
    struct Frame {
        std::uint64_t object;
        std::vector<std::uint64_t> refs;
        std::size_t next = 0;
    };
    std::vector<Frame> path;
    // Opens a container onto the path, or measures a leaf at once.
    auto visit = [&](std::uint64_t object) {
        Frame frame{object, {}};
        bool damaged = false;
        if (!plist.containerChildren(object, frame.refs, damaged)) {
            state[object] = State::Done;
            return !damaged;
        }
        state[object] = State::Open;
        height[object] = 1;
        path.push_back(std::move(frame));
        return path.size() <= maxDepth;
    };
    if (!visit(plist.top()))
        return false;
    while (!path.empty()) {
        Frame& frame = path.back();
        if (frame.next == frame.refs.size()) {
            state[frame.object] = State::Done;
            const std::size_t finished = height[frame.object];
            path.pop_back();
            if (!path.empty())
                height[path.back().object] = std::max(height[path.back().object], finished + 1);
            continue;
        }
        // child is copied out because visit() may push onto path, which can move the frames and
        // leave the frame reference dangling.
        const std::uint64_t child = frame.refs[frame.next++];
        // An open child is still on the current path, so reaching it again is a cycle.
        if (state[child] == State::Open)
            return false;
        if (state[child] == State::Unseen && !visit(child))
            return false;
        // A finished child is not walked again, so its stored height stands in for the walk: with
        // maxDepth 3, two containers on the path and a child of height 2 make 4 and fail. Leaves
        // have height 0.
        if (state[child] == State::Done) {
            if (path.size() + height[child] > maxDepth)
                return false;
            height[path.back().object] = std::max(height[path.back().object], height[child] + 1);
        }
    }
    return true;
}

} // namespace

bool isSafePropertyListBytes(std::string_view bytes, std::size_t maxDepth)
{
    if (startsWith(bytes, 0, kBinaryMagic))
        return binaryNestingWithin(bytes, maxDepth);
    // The NUL test also turns away UTF-16 markup, which the byte-wise tag count could not read.
    return bytes.find('\0') == std::string_view::npos && xmlNestingWithin(bytes, maxDepth);
}

} // namespace platform
