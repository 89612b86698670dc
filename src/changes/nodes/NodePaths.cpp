#include "changes/nodes/NodePaths.h"

#include <string_view>
#include <vector>

namespace reelkeep {

using platform::XmlNode;

std::string NodePaths::xpath(XmlNode node)
{
    if (!node)
        return {};
    if (node.kind() == XmlNode::Kind::Document)
        return "/";
    std::vector<XmlNode> elements;
    for (XmlNode element = node.isElement() ? node : node.parent(); element.isElement(); element = element.parent())
        elements.push_back(element);
    std::string path;
    for (auto element = elements.rbegin(); element != elements.rend(); ++element) {
        path += '/';
        path += element->name();
        path += '[';
        path += std::to_string(position(*element));
        path += ']';
    }
    if (node.kind() == XmlNode::Kind::Text) {
        path += "/text()[" + std::to_string(position(node)) + "]";
    } else if (node.kind() == XmlNode::Kind::Attribute) {
        path += "/@";
        path += node.name();
    }
    return path;
}

std::size_t NodePaths::position(XmlNode node)
{
    auto known = m_positions.find(node.identity());
    if (known == m_positions.end()) {
        numberChildren(node.parent());
        known = m_positions.find(node.identity());
    }
    return known != m_positions.end() ? known->second : 1;
}

void NodePaths::numberChildren(XmlNode parent)
{
    std::unordered_map<std::string_view, std::size_t> elementsNamed;
    std::size_t texts = 0;
    for (XmlNode child = parent.firstChild(); child; child = child.nextSibling()) {
        if (child.isElement())
            m_positions[child.identity()] = ++elementsNamed[child.name()];
        else if (child.kind() == XmlNode::Kind::Text)
            m_positions[child.identity()] = ++texts;
    }
}

} // namespace reelkeep
