/*
 * Reads the name, id, UUIDs and kind of an XMEML item from its node. The lookups may hand a null
 * node to decodedValueOf, which turns it into nullopt, so a missing element or attribute differs
 * from one that is present but empty.
 */
#include "changes/nodes/NodeIdentity.h"

#include "changes/nodes/NodeQueries.h"
#include "changes/nodes/PercentDecoding.h"
#include "changes/nodes/TextCase.h"

namespace reelkeep {
namespace {

std::optional<std::string> decodedValueOf(platform::XmlNode node)
{
    if (!node)
        return std::nullopt;
    return percentDecodedASCII(node.stringValue());
}

// "./child[1]" and then ".//child[1]": the first node either finds.
platform::XmlNode ownOrNestedChild(platform::XmlNode node, std::string_view child)
{
    platform::XmlNode own = node.firstChildNamed(child);
    return own ? own : node.firstDescendantNamed(child);
}

} // namespace

std::optional<std::string> nameForNode(platform::XmlNode node)
{
    // A name element that is present but empty still wins; the id is read only when no name
    // element is found.
    if (platform::XmlNode name = ownOrNestedChild(node, "name"))
        return decodedValueOf(name);
    return decodedValueOf(node.attributeNamed("id"));
}

std::optional<std::string> idForNode(platform::XmlNode node)
{
    if (platform::XmlNode id = node.attributeNamed("id"))
        return decodedValueOf(id);
    return decodedValueOf(node.firstChildNamed("file").attributeNamed("id"));
}

std::optional<std::string> uuidForNode(platform::XmlNode node)
{
    return decodedValueOf(ownOrNestedChild(node, "uuid"));
}

std::vector<std::string> uuidHistoryForNode(platform::XmlNode node)
{
    // Position tests count per parent: this query yields at most one value, the nested one
    // possibly one per parent of an itemhistory.
    std::vector<std::string> history = stringValueArrayForXPath("./itemhistory[1]/uuid[1]", node);
    if (history.empty())
        history = stringValueArrayForXPath(".//itemhistory[1]/uuid[1]", node);
    // Runs after the fallback choice, so an empty uuid found directly still rules out the nested
    // query.
    std::erase_if(history, [](const std::string& uuid) { return uuid.empty(); });
    return history;
}

std::string typeOfNode(platform::XmlNode node)
{
    const std::string_view name = node.name();
    return capitalizedWords(name == "clipitem" ? std::string_view("clip") : name);
}

} // namespace reelkeep
