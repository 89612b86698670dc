/*
 * Writes XPaths such as /a[1]/b[2]/@id and carries work over from one call to the next. The
 * nearest element goes to elementSteps, which keeps the leading steps shared with the previous
 * path and asks position for the number of each new one. That number comes from the table, from a
 * short count, or from numbering all the siblings at once. Nothing drops a table entry, so the
 * documents must stay alive and unchanged while a NodePaths is in use.
 */
#include "changes/nodes/NodePaths.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace reelkeep {

using platform::XmlNode;

namespace {

// Siblings counted through before a parent's children are numbered in the table once.
constexpr std::size_t kCountedSiblings = 32;

} // namespace

std::string NodePaths::xpath(XmlNode node)
{
    if (!node)
        return {};
    if (node.kind() == XmlNode::Kind::Document)
        return "/";
    // This has to be a copy: a suffix appended to m_lastPath itself would no longer agree with the
    // recorded step ends.
    std::string path = elementSteps(node.isElement() ? node : node.parent());
    if (node.kind() == XmlNode::Kind::Text) {
        path += "/text()[" + std::to_string(position(node)) + "]";
    } else if (node.kind() == XmlNode::Kind::Attribute) {
        path += "/@";
        path += node.name();
    }
    return path;
}

const std::string& NodePaths::elementSteps(XmlNode element)
{
    std::vector<XmlNode>& chain = m_chain;
    chain.clear();
    for (; element.isElement(); element = element.parent())
        chain.push_back(element);
    std::reverse(chain.begin(), chain.end());
    std::size_t shared = 0;
    // After /a[1]/b[2]/c[1], a path to a d under the same b shares two steps, so the text is cut
    // back to pathEnd 10 and only /d[1] is added.
    while (shared < chain.size() && shared < m_lastSteps.size() && m_lastSteps[shared].element == chain[shared])
        ++shared;
    m_lastSteps.resize(shared);
    m_lastPath.resize(shared > 0 ? m_lastSteps.back().pathEnd : 0);
    for (std::size_t k = shared; k < chain.size(); ++k) {
        m_lastPath += '/';
        m_lastPath += chain[k].name();
        m_lastPath += '[';
        m_lastPath += std::to_string(position(chain[k]));
        m_lastPath += ']';
        m_lastSteps.push_back({chain[k], m_lastPath.size()});
    }
    return m_lastPath;
}

std::size_t NodePaths::position(XmlNode node)
{
    auto known = m_positions.find(node.identity());
    if (known != m_positions.end())
        return known->second;
    if (const std::optional<std::size_t> counted = countedPosition(node))
        return *counted;
    numberChildren(node.parent());
    known = m_positions.find(node.identity());
    return known != m_positions.end() ? known->second : 1;
}

std::optional<std::size_t> NodePaths::countedPosition(XmlNode node)
{
    const bool isText = node.kind() == XmlNode::Kind::Text;
    const std::string_view name = node.name();
    std::size_t namesakes = 0;
    std::size_t walked = 0;
    for (XmlNode child = node.parent().firstChild(); child; child = child.nextSibling()) {
        // The 32nd child can still be counted; reaching a 33rd gives up and leaves the work to
        // numberChildren.
        if (++walked > kCountedSiblings)
            return std::nullopt;
        if (isText ? child.kind() == XmlNode::Kind::Text : child.isElement() && child.name() == name)
            ++namesakes;
        if (child == node)
            return namesakes;
    }
    // Not among its parent's children: numbering them would not find it either.
    return 1;
}

void NodePaths::numberChildren(XmlNode parent)
{
    // Each element name has its own counter and texts share one: the children clip, text, clip,
    // file get 1, 1, 2, 1.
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
