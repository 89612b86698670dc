/*
 * Runs an XPath and collects the string value of each selected node; the document form hands its
 * document node to the node form, so both follow the same rules.
 */
#include "changes/NodeQueries.h"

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

} // namespace reelkeep
