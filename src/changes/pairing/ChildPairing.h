#pragma once

#include "changes/pairing/ItemMatch.h"
#include "platform/xml/XmlNode.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace reelkeep {

class ItemMatchKeys;

// The counterpart of each child element of a matched newer element among the children of the older
// one, and on what it was matched.
struct ChildPairing {
    struct Match {
        std::size_t older;
        MatchBasis basis;
        // Paired across the order of the children: the item moved past others.
        bool outOfOrder = false;
    };
    // One entry per newer child; none for a child the older element lacks.
    std::vector<std::optional<Match>> forNewer;
    // One entry per older child; false for a child the newer element lacks.
    std::vector<bool> olderMatched;
};

// Aligns the two lists by their keys, then pairs the children of equal keys left in any order (element
// order alone is no change); between two matches, the children left on both sides that carry
// no id or UUID of their own are paired by name and media file, and then by position when as many of
// an element name are left on each side (a renamed or moved clip is still the same clip). A name and
// media file that one child on each side is left with pairs them wherever they stand.
ChildPairing pairChildren(const std::vector<platform::XmlNode>& newer, const std::vector<platform::XmlNode>& older,
                          const ItemMatchKeys& keys);

} // namespace reelkeep
