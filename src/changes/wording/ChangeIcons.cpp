/*
 * Picks an icon for a line of text by looking for key words in it, ignoring the case of ASCII
 * letters. iconForString tests for a project first, then leaves the rest to the word table; text
 * with no key word gets no icon.
 */
#include "changes/wording/ChangeIcons.h"

#include <algorithm>
#include <array>
#include <utility>

namespace reelkeep {
namespace {

bool containsIgnoringCase(std::string_view text, std::string_view word)
{
    // Folds A to Z alone, without the locale, so bytes of UTF-8 text outside ASCII must match
    // exactly.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    const auto found = std::search(text.begin(), text.end(), word.begin(), word.end(),
                                   [&](char a, char b) { return lower(a) == lower(b); });
    return found != text.end();
}

// Searched in this order: the first word found decides, so "Combined" gets the bin icon.
constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kIconWords{{
    {"bin", "bin.png"},
    {"Out Point", "outpoint.png"},
    {"In Point", "inpoint.png"},
    {"Marker", "marker.png"},
    {"filter", "filter.png"},
    {"generator", "filter.png"},
    {"transition", "filter.png"},
    {"subclip", "subclip.png"},
    {"multiclip", "multiclip.png"},
    {"clip", "clip.png"},
    {"sequence", "sequence.png"},
}};

constexpr int kProjectIconSize = 16;

} // namespace

std::optional<std::string> iconFilenameForString(std::string_view text)
{
    // "subclip" and "multiclip" have to stay ahead of "clip", which both contain. "Marker M1 added
    // to clip A" gets marker.png because that word is tried sooner.
    for (const auto& [word, fileName] : kIconWords) {
        if (containsIgnoringCase(text, word))
            return std::string(fileName);
    }
    return std::nullopt;
}

std::optional<ChangeIcon> iconForString(std::string_view text)
{
    if (containsIgnoringCase(text, "project"))
        return FileTypeIcon{"fcp", kProjectIconSize};
    if (std::optional<std::string> fileName = iconFilenameForString(text))
        return ResourceIcon{std::move(*fileName)};
    return std::nullopt;
}

} // namespace reelkeep
