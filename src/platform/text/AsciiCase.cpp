/*
 * Lower-cases A to Z by byte arithmetic, independent of the locale, and compares a text's end with
 * a suffix through the same mapping, without building lowered copies.
 */
#include "platform/text/AsciiCase.h"

#include <algorithm>

namespace platform {
namespace {

char lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace

std::string asciiLowercased(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), lowered);
    return result;
}

bool endsWithIgnoringCase(std::string_view text, std::string_view suffix)
{
    // Keeps the start iterator below inside the text; an empty suffix matches any text.
    if (text.size() < suffix.size())
        return false;
    return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char a, char b) { return lowered(a) == lowered(b); });
}

} // namespace platform
