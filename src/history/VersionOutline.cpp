/*
 * Copies either the search results or the whole version list and filters the change lines of each
 * copy, so the caller's records keep their full changelists for the next filter change.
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

} // namespace reelkeep
