#pragma once

#include "platform/xml/XmlNode.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace reelkeep {

// What made the aligned comparison take an element of the older document for one of the newer.
enum class MatchBasis {
    Id,       // an id both documents give to the same item
    UUID,     // a UUID both documents hold
    Content,  // element name, name, media file and in, out, start and end
    Similar,  // element name, name and media file, among the items left between two matches
    Position, // the same element name, as many on each side, between two matches
};

// The words --explain prints: "id", "UUID", "content", "name and media", "position".
std::string_view matchBasisName(MatchBasis basis);

// An item of the newer document and its counterpart in the older one; without a basis, an item only
// one of them has (the other node is then none).
struct ItemMatch {
    platform::XmlNode newer;
    platform::XmlNode older;
    std::optional<MatchBasis> basis;
    // Matched across the order of the children: the item was moved past others.
    bool outOfOrder = false;
    // A clip paired with its counterpart although it uses another media file.
    bool relinked = false;
};

// Told every item the aligned comparison matched, added or removed, in the newer document's order.
using MatchObserver = std::function<void(const ItemMatch&)>;

// The node a change line of the aligned comparison tells of: the changed leaf or the added item in
// the newer document, or the removed item in the older one.
struct LineSource {
    platform::XmlNode node;
    bool inOlder = false;
};

// Told, once the aligned comparison has its lines, the source of each, in the lines' order.
using LineSourceObserver = std::function<void(const std::vector<LineSource>&)>;

} // namespace reelkeep
