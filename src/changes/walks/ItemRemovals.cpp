#include "changes/walks/ItemRemovals.h"

#include "changes/nodes/NodeIdentity.h"
#include "changes/nodes/NodeQueries.h"
#include "changes/wording/WordingParts.h"
#include "platform/text/Format.h"
#include "platform/files/PathNames.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace reelkeep {
namespace {

using platform::XmlNode;

std::vector<std::string_view> missingFrom(const IndexedStringList& older, const IndexedStringList& newer)
{
    std::vector<std::string_view> missing;
    for (const std::string& value : older.values()) {
        if (!newer.contains(value))
            missing.push_back(value);
    }
    return missing;
}

// Where the removed UUIDs and ids first stand in the older document: the first "uuid" element with a
// text child equal to the UUID, and the first element whose "id" attribute equals the id. One walk
// over the document answers every value, where a query per value would read the whole document
// each time; and the values from the user's files never become part of an expression.
class FirstOccurrences {
public:
    FirstOccurrences(const platform::XmlDocument& document, const std::vector<std::string_view>& uuids,
                     const std::vector<std::string_view>& ids)
        : m_wantedUUIDs(uuids.begin(), uuids.end()), m_wantedIDs(ids.begin(), ids.end())
    {
        for (XmlNode node = document.rootElement(); node && !foundAll(); node = node.nextNode()) {
            if (node.isElement())
                record(node);
        }
    }

    XmlNode uuidElement(std::string_view uuid) const { return lookUp(m_uuidElements, uuid); }
    XmlNode elementWithID(std::string_view id) const { return lookUp(m_idElements, id); }

private:
    // Keyed by views of the wanted values, which the lists own for the whole comparison.
    using Found = std::unordered_map<std::string_view, XmlNode>;

    static XmlNode lookUp(const Found& found, std::string_view value)
    {
        const auto entry = found.find(value);
        return entry != found.end() ? entry->second : XmlNode();
    }

    bool foundAll() const
    {
        return m_uuidElements.size() == m_wantedUUIDs.size() && m_idElements.size() == m_wantedIDs.size();
    }

    void record(XmlNode element)
    {
        if (element.name() == "uuid") {
            for (XmlNode child = element.firstChild(); child; child = child.nextSibling()) {
                if (child.kind() == XmlNode::Kind::Text)
                    remember(m_wantedUUIDs, m_uuidElements, child.stringValue(), element);
            }
        }
        if (const XmlNode id = element.attributeNamed("id"))
            remember(m_wantedIDs, m_idElements, id.stringValue(), element);
    }

    static void remember(const std::unordered_set<std::string_view>& wanted, Found& found, const std::string& value,
                         XmlNode element)
    {
        if (const auto entry = wanted.find(value); entry != wanted.end())
            found.try_emplace(*entry, element);
    }

    std::unordered_set<std::string_view> m_wantedUUIDs;
    std::unordered_set<std::string_view> m_wantedIDs;
    Found m_uuidElements;
    Found m_idElements;
};

} // namespace

std::vector<std::string> removalLines(const platform::XmlDocument& oldDoc, const ComparisonLists& lists)
{
    const std::vector<std::string_view> removedUUIDs = missingFrom(lists.oldUUIDs, lists.newUUIDs);
    const std::vector<std::string_view> removedIDs = missingFrom(lists.oldIDs, lists.newIDs);
    std::vector<std::string> lines;
    if (removedUUIDs.empty() && removedIDs.empty())
        return lines;
    const FirstOccurrences occurrences(oldDoc, removedUUIDs, removedIDs);

    for (std::string_view uuid : removedUUIDs) {
        const XmlNode item = occurrences.uuidElement(uuid).parent();
        // A UUID first met in an item's history was only a former UUID of some item.
        if (item && !item.hasName("itemhistory"))
            lines.push_back(removedItemLine(item));
    }
    for (std::string_view id : removedIDs) {
        const XmlNode item = occurrences.elementWithID(id);
        if (!item)
            continue;
        // An item that also lost a UUID has been announced by it already.
        const std::vector<std::string> uuids = stringValueArrayForXPath(".//uuid", item);
        const bool announced = std::any_of(uuids.begin(), uuids.end(),
                                           [&](const std::string& uuid) { return !lists.newUUIDs.contains(uuid); });
        if (!announced)
            lines.push_back(removedItemLine(item));
    }
    return lines;
}

std::string removedItemLine(XmlNode item)
{
    return platform::stringWithFormat("%@ %@ removed", typeOfNode(item), nameText(item));
}

std::string removedFilterLine(XmlNode effect, ClipNames& clipNames)
{
    const std::string name = platform::lastPathComponent(nameText(effect));
    if (const XmlNode clip = clipOfEffect(effect))
        return platform::stringWithFormat("Filter %@ removed from clip %@", name, clipNames.distinctName(clip));
    return platform::stringWithFormat("Filter %@ removed", name);
}

} // namespace reelkeep
