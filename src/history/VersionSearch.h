#pragma once

#include "foundation/VersionRecord.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reelkeep {

// The search of the version list: a copy of every version that has change lines containing the
// text, ignoring case, holding only those lines and every other key unchanged, in the order of
// versions. Titles and dates are not searched, and the filters do not apply. None when stop
// says so between two versions.
std::optional<std::vector<VersionRecord>> versionSearchArray(const std::vector<VersionRecord>& versions,
                                                             std::string_view text,
                                                             const std::function<bool()>& stop = {});

// The searches the window runs while the user types, each on a thread of its own. Only the newest
// search may show its results: a newer one, or the end of the search, supersedes a running one,
// which then stops early, so that a slow earlier search never replaces the results of a later one.
class VersionSearch {
public:
    using Ticket = std::uint64_t;

    // A new search (on the main thread), superseding every earlier one.
    Ticket start() { return ++m_current; }
    // Ends the search (field emptied, project switched): running searches are superseded.
    void end() { ++m_current; }
    // Whether the ticket's results may still be shown; ask again on the main thread before showing.
    bool isCurrent(Ticket ticket) const { return m_current.load() == ticket; }

    // One search, on its own thread, over a copy of the version list: logs
    // "Beginning search for '%@'" and returns the results, or none once superseded.
    std::optional<std::vector<VersionRecord>> beginSearch(Ticket ticket, const std::string& text,
                                                          const std::vector<VersionRecord>& versions) const;

private:
    std::atomic<Ticket> m_current{0};
};

} // namespace reelkeep
