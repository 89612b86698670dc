#pragma once

#include "changes/nodes/ComparisonLists.h"
#include "changes/pairing/ItemMatch.h"
#include "platform/xml/XmlDocument.h"

#include <optional>
#include <string>
#include <unordered_set>

namespace reelkeep {

// The keys by which the aligned comparison pairs the children of two matched elements.
//
// An id is a key only when both documents give it to the same item (same element name, name and
// media file) and the exporter kept its ids: exporters that renumber every id reuse numbers for
// other items, often clips of the same media. A UUID is a key when
// both documents hold it. Everything else is keyed by its content, so that renumbered exports still
// match item by item. An element with a UUID of its own that the other document lacks is an item
// only one side has, since UUIDs are not renumbered; so is one with an id only one side has, where
// the exporter kept its ids.
class ItemMatchKeys {
public:
    struct Key {
        std::string text;
        MatchBasis basis;
        // Known by a trusted id, a kept id or a UUID of its own: an item that no counterpart matches
        // on it is another item, however alike the two look.
        bool identified = false;
    };

    ItemMatchKeys(const platform::XmlDocument& newer, const platform::XmlDocument& older, const ComparisonLists& lists);

    // The same for an element of either document: the counterpart of a key is found by equality.
    Key keyFor(platform::XmlNode element) const;
    // What keyFor would match the element on, without making the key.
    MatchBasis basisFor(platform::XmlNode element) const;
    // Element name, name and media file, without the timing: pairs items whose times changed.
    static std::string similarityKeyFor(platform::XmlNode element);

private:
    // The element's id when it is a trusted one, as the trusted ids hold it.
    const std::string* trustedID(platform::XmlNode element) const;
    // The value of a UUID element when both documents hold it.
    std::optional<std::string> sharedUUID(platform::XmlNode uuid) const;
    bool hasIDOfOneSide(platform::XmlNode element) const;

    std::unordered_set<std::string> m_trustedIDs;
    bool m_idsKept = false;
    const ComparisonLists& m_lists;
};

} // namespace reelkeep
