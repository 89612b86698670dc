/*
 * Builds one predicate from the change line filters that are switched on and applies it to lists
 * of lines. fromSettings joins the predicates of the active kinds and parses the result once;
 * filterArray then only runs it. Without a predicate, lines pass through unchanged.
 */
#include "history/ChangeLineFilter.h"

#include "support/FWException.h"

#include <algorithm>

namespace reelkeep {

// The table order fixes the order of the joined format. ' clip ' and ' bin ' carry spaces, with
// separate tests for the line's start and end, so that "subclip" or "combine" is not caught by
// them.
const std::array<ChangeLineFilterKind, 10>& changeLineFilterKinds()
{
    static constexpr std::array<ChangeLineFilterKind, 10> kinds{{
        {"filterInPoints", "NOT SELF contains[c] 'In Point'"},
        {"filterOutPoints", "NOT SELF contains[c] 'Out Point'"},
        {"filterMarkers", "NOT SELF contains[c] 'marker'"},
        {"filterFilters",
         "NOT SELF contains[c] 'filter' AND NOT SELF contains[c] 'generator' AND NOT SELF contains[c] 'transition'"},
        {"filterSequences", "NOT SELF contains[c] 'sequence'"},
        {"filterClips",
         "NOT SELF contains[c] ' clip ' AND NOT SELF beginswith[c] 'clip ' AND NOT SELF endswith[c] ' clip'"},
        {"filterSubclips", "NOT SELF contains[c] 'subclip'"},
        {"filterFreezeFrames", "NOT SELF contains[c] 'freeze frame'"},
        {"filterBins",
         "NOT SELF contains[c] ' bin ' AND NOT SELF beginswith[c] 'bin ' AND NOT SELF endswith[c] ' bin'"},
        {"filterMulticlips", "NOT SELF contains[c] 'multiclip'"},
    }};
    return kinds;
}

bool isChangeLineFilterKey(std::string_view key)
{
    const auto& kinds = changeLineFilterKinds();
    return std::any_of(kinds.begin(), kinds.end(), [key](const ChangeLineFilterKind& kind) { return kind.key == key; });
}

ChangeLineFilter ChangeLineFilter::fromSettings(const platform::PlistDictionary& settings)
{
    ChangeLineFilter filter;
    std::string format;
    for (const ChangeLineFilterKind& kind : changeLineFilterKinds()) {
        if (platform::integerForKey(settings, std::string(kind.key), 0) != 1)
            continue;
        if (!format.empty())
            format += " AND ";
        // No parentheses are needed, since the predicates hold only NOT terms joined by AND. With
        // filterInPoints and filterMarkers on, the format is "NOT SELF contains[c] 'In Point' AND
        // NOT SELF contains[c] 'marker'".
        format += kind.predicate;
    }
    if (format.empty())
        return filter;
    platform::Result<platform::StringPredicate> predicate = platform::StringPredicate::predicateWithFormat(format);
    if (!predicate) {
        // Lines are then shown unfiltered rather than lost from view.
        FWException::logException("NSInvalidArgumentException", predicate.failure().text(),
                                  "-[AppController filterArray:]");
        return filter;
    }
    // Predicate and format are set together, after parsing succeeded, so format() is also none
    // when the joined text was refused.
    filter.m_predicate = std::move(predicate).value();
    filter.m_format = std::move(format);
    return filter;
}

std::vector<std::string> ChangeLineFilter::filterArray(const std::vector<std::string>& lines) const
{
    if (!m_predicate)
        return lines;
    return m_predicate->filteredArray(lines);
}

} // namespace reelkeep
