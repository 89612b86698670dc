/*
 * Prepares what the version outline displays: the records with filtered lines, and a status text.
 * Both functions choose between search results and version list in the same way, so the text
 * describes the records shown.
 */
#include "history/VersionOutline.h"

#include "history/ChangeLineFilter.h"

namespace reelkeep {

std::vector<VersionRecord> shownVersions(const std::vector<VersionRecord>& versions,
                                         const std::optional<std::vector<VersionRecord>>& searchResults,
                                         const ChangeLineFilter& filter)
{
    std::vector<VersionRecord> shown = searchResults ? *searchResults : versions;
    for (VersionRecord& record : shown)
        record.changelist = filter.filterArray(record.changelist);
    return shown;
}

std::string outlineStatusText(const std::vector<VersionRecord>& versions,
                              const std::optional<std::vector<VersionRecord>>& searchResults,
                              const std::string& searchText, const ChangeLineFilter& filter)
{
    // Applies only without a search; an empty result of a running search gets its own message
    // below.
    if (!searchResults && versions.empty())
        return "No versions yet: save the project in the editor";
    if (searchResults && searchResults->empty())
        return "No line matches \"" + searchText + "\"";
    std::size_t hidden = 0;
    // A record with 5 lines of which 3 pass adds 2. The subtraction is unsigned, so the filter
    // must not return more lines than it was given.
    for (const VersionRecord& record : searchResults ? *searchResults : versions)
        hidden += record.changelist.size() - filter.filterArray(record.changelist).size();
    if (hidden == 0)
        return {};
    return std::to_string(hidden) + (hidden == 1 ? " line" : " lines") + " hidden by the filters";
}

} // namespace reelkeep
