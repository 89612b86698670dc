/*
 * Collects string values from a document, either through an XPath query or by one walk with
 * nextNode. The walks stand in for fixed queries, so they apply XPath's rule for unprefixed names
 * by hand, and appending values as nodes are met gives the order of the results.
 */
#include "changes/nodes/NodeQueries.h"

namespace reelkeep {

std::vector<std::string> stringValueArrayForXPath(std::string_view xpath, platform::XmlNode node)
{
    std::vector<std::string> values;
    const platform::XPathResult result = node.nodesForXPath(xpath);
    values.reserve(result.nodes.size());
    for (const platform::XmlNode& selected : result.nodes)
        values.push_back(selected.stringValue());
    return values;
}

std::vector<std::string> stringValueArrayForXPath(std::string_view xpath, const platform::XmlDocument& document)
{
    return stringValueArrayForXPath(xpath, document.node());
}

IdentityValues uuidAndIDValues(const platform::XmlDocument& document)
{
    IdentityValues values;
    // Without a root element the loop never starts and both lists stay empty.
    for (platform::XmlNode node = document.rootElement(); node; node = node.nextNode()) {
        if (!node.isElement())
            continue;
        // There is no continue after this match, because a uuid element can carry an id attribute
        // too and then adds to both lists.
        if (node.name() == "uuid" && node.hasNoNamespace())
            values.uuids.push_back(node.stringValue());
        const platform::XmlNode id = node.attributeNamed("id");
        if (!id)
            continue;
        if (id.hasNoNamespace()) {
            values.ids.push_back(id.stringValue());
        } else {
            // A prefixed id came first: the query finds the plain one, if there is one.
            for (std::string& value : stringValueArrayForXPath("./@id", node))
                values.ids.push_back(std::move(value));
        }
    }
    return values;
}

std::vector<std::string> markerNameValues(const platform::XmlDocument& document)
{
    // A name test without a prefix selects only elements without a namespace.
    const auto isPlain = [](platform::XmlNode node, std::string_view name) {
        return node.hasName(name) && node.hasNoNamespace();
    };
    std::vector<std::string> names;
    for (platform::XmlNode node = document.rootElement(); node; node = node.nextNode()) {
        if (!isPlain(node, "marker"))
            continue;
        // Only the first plain name child counts, as name[1] asks. A marker without one adds
        // nothing, so the result can be shorter than the number of markers.
        platform::XmlNode name = node.firstChild();
        while (name && !isPlain(name, "name"))
            name = name.nextSibling();
        if (name)
            names.push_back(name.stringValue());
    }
    return names;
}

} // namespace reelkeep
