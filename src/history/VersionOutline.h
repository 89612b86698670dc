#pragma once

#include "foundation/VersionRecord.h"

#include <optional>
#include <string>
#include <vector>

namespace reelkeep {

class ChangeLineFilter;

// What the version outline shows: the search results while a search is active (even when they are
// empty), otherwise the version list; each record with its change lines after the filters. A
// record whose lines are all filtered out still shows, without lines.
std::vector<VersionRecord> shownVersions(const std::vector<VersionRecord>& versions,
                                         const std::optional<std::vector<VersionRecord>>& searchResults,
                                         const ChangeLineFilter& filter);

// The words the outline shows when it alone would say nothing or hide something: no versions, a
// search without a match, or how many lines the filters hide. Empty when none applies.
std::string outlineStatusText(const std::vector<VersionRecord>& versions,
                              const std::optional<std::vector<VersionRecord>>& searchResults,
                              const std::string& searchText, const ChangeLineFilter& filter);

} // namespace reelkeep
