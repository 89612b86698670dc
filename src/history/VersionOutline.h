#pragma once

#include "foundation/VersionRecord.h"

#include <optional>
#include <vector>

namespace reelkeep {

class ChangeLineFilter;

// What the version outline shows: the search results while a search is active (even when they are
// empty), otherwise the version list; each record with its change lines after the filters. A
// record whose lines are all filtered out still shows, without lines.
std::vector<VersionRecord> shownVersions(const std::vector<VersionRecord>& versions,
                                         const std::optional<std::vector<VersionRecord>>& searchResults,
                                         const ChangeLineFilter& filter);

} // namespace reelkeep
