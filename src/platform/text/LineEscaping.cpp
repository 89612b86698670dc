/*
 * Makes text printable in one pass. Runs of printable ASCII are appended whole, and whatever ends
 * a run goes through decodeUtf8, which moves the offset on by at least one byte even for an
 * invalid one, so the loop ends.
 */
#include "platform/text/LineEscaping.h"

#include "platform/text/Utf8.h"

namespace platform {
namespace {

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Only the low eight bits reach the default case's two digits, so callers pass one byte at a time:
// 0x1B gives "\x1B".
void appendEscape(std::string& out, unsigned value)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    switch (value) {
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    case '\t':
        out += "\\t";
        return;
    default:
        out += "\\x";
        out += kHex[(value >> 4) & 0xF];
        out += kHex[value & 0xF];
    }
}

} // namespace

std::string escapedForOneLine(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t offset = 0; offset < text.size();) {
        // Printable ASCII, most of any line, is copied in runs.
        std::size_t plain = offset;
        // Bytes from 0x80 up end the run whether char is signed (negative, so below 0x20) or
        // unsigned (above 0x7E).
        while (plain < text.size() && text[plain] >= 0x20 && text[plain] < 0x7F)
            ++plain;
        out.append(text.substr(offset, plain - offset));
        offset = plain;
        if (offset == text.size())
            break;
        const std::size_t start = offset;
        const std::optional<char32_t> c = decodeUtf8(text, offset);
        if (!c)
            appendEscape(out, static_cast<unsigned char>(text[start]));
        else if (isControl(*c))
            // C1 controls are two bytes of UTF-8; each is shown.
            for (std::size_t at = start; at < offset; ++at)
                appendEscape(out, *c < 0x80 ? static_cast<unsigned>(*c) : static_cast<unsigned char>(text[at]));
        else
            out.append(text.substr(start, offset - start));
    }
    return out;
}

} // namespace platform
