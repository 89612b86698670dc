#include "platform/xml/XmlPugixmlScreen.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace platform {
namespace {

constexpr std::uint64_t kEveryByte(std::uint8_t byte) { return 0x0101010101010101ULL * byte; }

// The high bit of each byte of word that is zero, exactly: no borrow runs between bytes.
std::uint64_t zeroBytes(std::uint64_t word)
{
    const std::uint64_t low = kEveryByte(0x7F);
    return ~(((word & low) + low) | word) & kEveryByte(0x80);
}

// Whether a word of eight bytes is plain ASCII text, tabs and line feeds, without '&'.
bool isPlainWord(std::uint64_t word)
{
    const std::uint64_t beyondAscii = word & kEveryByte(0x80);
    const std::uint64_t control =
        zeroBytes(word & kEveryByte(0xE0)) & ~zeroBytes(word ^ kEveryByte('\t')) & ~zeroBytes(word ^ kEveryByte('\n'));
    return (beyondAscii | control | zeroBytes(word ^ kEveryByte('&'))) == 0;
}

bool isBlankWord(std::uint64_t word)
{
    return (zeroBytes(word ^ kEveryByte(' ')) | zeroBytes(word ^ kEveryByte('\t')) |
            zeroBytes(word ^ kEveryByte('\n'))) == kEveryByte(0x80);
}

// libxml2 reads whitespace this long between elements in pieces as its buffer fills, and may keep
// a piece that it would drop whole.
constexpr std::size_t kLongestBlankRun = 200;

bool isXmlCharacter(std::uint32_t code)
{
    return code == '\t' || code == '\n' || code == '\r' || (code >= 0x20 && code < 0xD800) ||
           (code >= 0xE000 && code < 0xFFFE) || (code >= 0x10000 && code <= 0x10FFFF);
}

// The length of the well-formed UTF-8 sequence of an XML character at text[at]; 0 when there is none.
std::size_t utf8Length(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || at + length > text.size())
        return 0;
    std::uint32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (next & 0x3F);
    }
    constexpr std::array<std::uint32_t, 5> kSmallest = {0, 0, 0x80, 0x800, 0x10000};
    return code >= kSmallest[length] && isXmlCharacter(code) ? length : 0;
}

// Whether text is nothing but blanks and what may be references to them.
bool mayBeBlank(std::string_view text)
{
    return text.find_first_not_of(" \t\n&#;xX0123456789abcdefABCDEF") == std::string_view::npos;
}

// Whether the reference text[at, at + length) may be part of text between elements that stands for
// blanks only. libxml2 keeps such text, where pugixml cannot tell it from the blanks it may drop.
// Inside a tag, a comment or a section the way back meets '<' before '>'.
bool mayStandInBlankText(std::string_view text, std::size_t at, std::size_t length)
{
    const std::size_t start = text.find_last_of("<>", at);
    if (start == std::string_view::npos || text[start] == '<')
        return false;
    const std::size_t end = std::min(text.find('<', at), text.size());
    return mayBeBlank(text.substr(start + 1, at - start - 1)) &&
           mayBeBlank(text.substr(at + length, end - at - length));
}

// The length of the reference at text[at] ('&'), when it is a predefined entity or a character
// reference to a character of XML; 0 otherwise. The code of a character reference goes to code.
std::size_t referenceLength(std::string_view text, std::size_t at, std::uint32_t& code)
{
    const std::string_view rest = text.substr(at);
    for (std::string_view entity : {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"}) {
        if (rest.starts_with(entity))
            return entity.size();
    }
    if (!rest.starts_with("&#"))
        return 0;
    const bool hex = rest.size() > 2 && rest[2] == 'x';
    std::size_t end = hex ? 3 : 2;
    code = 0;
    for (; end < rest.size() && end < 12 && rest[end] != ';'; ++end) {
        const char digit = rest[end];
        int value = -1;
        if (digit >= '0' && digit <= '9')
            value = digit - '0';
        else if (hex && digit >= 'a' && digit <= 'f')
            value = digit - 'a' + 10;
        else if (hex && digit >= 'A' && digit <= 'F')
            value = digit - 'A' + 10;
        if (value < 0)
            return 0;
        code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(value);
    }
    const bool hasDigits = end > (hex ? 3u : 2u);
    return hasDigits && end < rest.size() && rest[end] == ';' && isXmlCharacter(code) ? end + 1 : 0;
}

// The length of what starts at text[at] when it needs a closer look than a plain byte; 0 when it
// is not for pugixml.
std::size_t specialLength(std::string_view text, std::size_t at)
{
    const char byte = text[at];
    if (byte == '\t' || byte == '\n')
        return 1;
    if (byte == '&') {
        std::uint32_t code = 0;
        const std::size_t length = referenceLength(text, at, code);
        const bool blank = code == ' ' || code == '\t' || code == '\n' || code == '\r';
        return blank && mayStandInBlankText(text, at, length) ? 0 : length;
    }
    if (static_cast<unsigned char>(byte) >= 0x80)
        return utf8Length(text, at);
    return byte >= 0x20 ? 1 : 0;
}

bool endsWithMarkup(std::string_view text)
{
    const std::size_t last = text.find_last_not_of(" \t\n");
    return last != std::string_view::npos && text[last] == '>';
}

} // namespace

bool bytesSuitPugixml(std::string_view text)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::size_t at = 0;
    std::size_t blankRun = 0;
    while (at < text.size()) {
        if (blankRun >= kLongestBlankRun)
            return false;
        if (at + sizeof(std::uint64_t) <= text.size()) {
            std::uint64_t word = 0;
            std::memcpy(&word, text.data() + at, sizeof word);
            if (isPlainWord(word)) {
                blankRun = isBlankWord(word) ? blankRun + sizeof word : 0;
                at += sizeof word;
                continue;
            }
        }
        const std::size_t length = specialLength(text, at);
        if (length == 0)
            return false;
        const char byte = text[at];
        blankRun = byte == ' ' || byte == '\t' || byte == '\n' ? blankRun + 1 : 0;
        at += length;
    }
    return endsWithMarkup(text);
}

} // namespace platform
