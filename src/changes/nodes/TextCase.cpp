/*
 * Changes the case of UTF-8 text one character at a time. Both public functions rely on
 * appendMapped, which returns the length read from the source, not the length written, since a
 * mapped character may take more or fewer bytes.
 */
#include "changes/nodes/TextCase.h"

#include "platform/text/Utf8.h"

#include <locale.h>
#include <wctype.h>

#include <optional>

namespace reelkeep {
namespace {

// Case mapping of the whole of Unicode without touching the process's locale.
locale_t unicodeLocale()
{
    // Created once on first use and then kept. If newlocale fails, the null result makes mapCase
    // return characters beyond ASCII unchanged.
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    return locale;
}

char32_t mapCase(char32_t character, bool upper)
{
    if (character < 0x80) {
        if (upper && character >= U'a' && character <= U'z')
            return character - U'a' + U'A';
        if (!upper && character >= U'A' && character <= U'Z')
            return character - U'A' + U'a';
        return character;
    }
    const locale_t locale = unicodeLocale();
    if (!locale)
        return character;
    const auto wide = static_cast<wint_t>(character);
    return static_cast<char32_t>(upper ? towupper_l(wide, locale) : towlower_l(wide, locale));
}

// Appends the character at offset, case-mapped, and returns its length; a byte that starts no
// valid character is kept as it is.
std::size_t appendMapped(std::string_view text, std::size_t offset, bool upper, std::string& out)
{
    std::size_t next = offset;
    // The call must move next forward even when decoding fails: capitalizedWords advances by the
    // returned length and would otherwise loop forever.
    const std::optional<char32_t> character = platform::decodeUtf8(text, next);
    if (character)
        platform::appendUtf8(mapCase(*character, upper), out);
    else
        out += text.substr(offset, next - offset);
    return next - offset;
}

bool isWordBreak(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

} // namespace

std::string capitalizeFirstLetter(std::string_view text)
{
    std::string result;
    if (text.empty())
        return result;
    result.reserve(text.size() + 2);
    const std::size_t length = appendMapped(text, 0, true, result);
    result += text.substr(length);
    return result;
}

std::string capitalizedWords(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    bool wordStart = true;
    for (std::size_t offset = 0; offset < text.size();) {
        // Testing a single byte is enough, because no byte of a multi-byte UTF-8 character is
        // below 0x80.
        if (isWordBreak(text[offset])) {
            result += text[offset++];
            wordStart = true;
            continue;
        }
        offset += appendMapped(text, offset, wordStart, result);
        // Any character that is not a break uses up the word start, so "2ND clip" becomes "2nd
        // Clip".
        wordStart = false;
    }
    return result;
}

} // namespace reelkeep
