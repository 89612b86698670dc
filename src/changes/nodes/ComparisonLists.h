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

} // namespace reelkeep
