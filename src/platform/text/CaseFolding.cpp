/*
 * Lower-cases UTF-8 text into a new string, ASCII bytes directly and other characters by decoding,
 * mapping through a C.UTF-8 locale and encoding again.
 */
#include "platform/text/CaseFolding.h"

#include "platform/text/Utf8.h"

#include <locale.h>
#include <wctype.h>

#include <optional>

namespace platform {
namespace {

// Unicode case mapping without touching the process's locale, which other threads read.
locale_t unicodeLocale()
{
    // Created once, on first use, and kept; a failure is kept as well, as a null locale.
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    return locale;
}

char32_t lowered(char32_t character)
{
    const locale_t locale = unicodeLocale();
    // Without the locale, characters beyond ASCII pass unchanged while ASCII letters still fold.
    if (!locale)
        return character;
    return static_cast<char32_t>(towlower_l(static_cast<wint_t>(character), locale));
}

} // namespace

std::string caseFolded(std::string_view text)
{
    std::string folded;
    folded.reserve(text.size());
    for (std::size_t offset = 0; offset < text.size();) {
        const auto byte = static_cast<unsigned char>(text[offset]);
        if (byte < 0x80) {
            folded += byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : static_cast<char>(byte);
            ++offset;
            continue;
        }
        // The loop relies on decodeUtf8 moving offset forward even when it fails; the bytes
        // stepped over are then copied as they stand.
        const std::size_t start = offset;
        if (const std::optional<char32_t> character = decodeUtf8(text, offset))
            appendUtf8(lowered(*character), folded);
        else
            folded += text.substr(start, offset - start);
    }
    return folded;
}

} // namespace platform
