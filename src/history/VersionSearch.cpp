/*
 * Searches the change lines of the versions one record at a time, asking before each whether to go
 * on. A search started with a ticket stops once another start or an end has moved the current
 * ticket on.
 */
#include "history/VersionSearch.h"

#include "platform/text/StringPredicate.h"
#include "support/FWLog.h"

namespace reelkeep {

std::optional<std::vector<VersionRecord>> versionSearchArray(const std::vector<VersionRecord>& versions,
                                                             std::string_view text, const std::function<bool()>& stop)
{
    // The text is compared as it stands, never read as a predicate format.
    const platform::StringPredicate containsText(platform::StringPredicate::Comparison::Contains, text, true);
    std::vector<VersionRecord> results;
    for (const VersionRecord& record : versions) {
        // Not asked again after the last version, so a search superseded that late still returns
        // results and the caller has to check the ticket itself.
        if (stop && stop())
            return std::nullopt;
        std::vector<std::string> lines = containsText.filteredArray(record.changelist);
        if (lines.empty())
            continue;
        VersionRecord found = record;
        found.changelist = std::move(lines);
        results.push_back(std::move(found));
    }
    return results;
}

std::optional<std::vector<VersionRecord>> VersionSearch::beginSearch(Ticket ticket, const std::string& text,
                                                                     const std::vector<VersionRecord>& versions) const
{
    FWLog::appendLog("Beginning search for '%@'", text);
    // The ticket is captured by value and compared with the atomic counter, which other threads
    // may advance meanwhile.
    return versionSearchArray(versions, text, [this, ticket] { return !isCurrent(ticket); });
}

} // namespace reelkeep
