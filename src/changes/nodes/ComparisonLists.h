#pragma once

#include "changes/nodes/IndexedStringList.h"

namespace reelkeep {

// The "//uuid" and "//@id" values of the two documents of a comparison, as stored (not decoded),
// duplicates kept.
struct ComparisonLists {
    const IndexedStringList& oldUUIDs;
    const IndexedStringList& oldIDs;
    const IndexedStringList& newUUIDs;
    const IndexedStringList& newIDs;
};

// Whether a pass over both documents is worth a second thread: below this many items, starting one
// costs more than it saves.
inline bool worthTwoThreads(const ComparisonLists& lists)
{
    constexpr std::size_t kItemsWorthAThread = 1000;
    return lists.oldIDs.values().size() + lists.newIDs.values().size() >= kItemsWorthAThread;
}

} // namespace reelkeep
