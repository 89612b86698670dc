#pragma once

#include "changes/nodes/ComparisonLists.h"
#include "changes/wording/ClipNames.h"
#include "platform/xml/XmlDocument.h"

#include <string>
#include <vector>

namespace reelkeep {

// The lines for the items of the older document that the newer one lacks: first those found by a
// UUID the newer document no longer holds, then those found by an id, each group in the order of the
// older document's list (duplicates included).
std::vector<std::string> removalLines(const platform::XmlDocument& oldDoc, const ComparisonLists& lists);

// "%@ %@ removed" with the item's kind word and name: Clip Interview removed.
std::string removedItemLine(platform::XmlNode item);
// A filter taken off a clip: "Filter %@ removed from clip %@", or "Filter %@ removed" outside any clip;
// a clip whose name another clip of its sequence shares is named with its place.
std::string removedFilterLine(platform::XmlNode effect, ClipNames& clipNames);

} // namespace reelkeep
