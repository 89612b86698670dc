#include "changes/walks/DocumentEquality.h"

#include <cstddef>
#include <vector>

namespace reelkeep {
namespace {

using platform::XmlNode;

bool sameNode(XmlNode first, XmlNode second)
{
    if (first.kind() != second.kind() || first.name() != second.name())
        return false;
    if (first.kind() == XmlNode::Kind::Text && first.stringValue() != second.stringValue())
        return false;
    // Equal shapes make the two walks visit corresponding nodes.
    return static_cast<bool>(first.firstChild()) == static_cast<bool>(second.firstChild()) &&
           static_cast<bool>(first.nextSibling()) == static_cast<bool>(second.nextSibling());
}

bool sameElementsAndText(const platform::XmlDocument& first, const platform::XmlDocument& second)
{
    XmlNode a = first.rootElement();
    XmlNode b = second.rootElement();
    for (; a && b; a = a.nextNode(), b = b.nextNode()) {
        if (!sameNode(a, b))
            return false;
    }
    return !a && !b;
}

// The attributes of one element: those at the front of a document-order attribute list whose owner
// it is.
std::size_t attributesOf(XmlNode element, const std::vector<XmlNode>& attributes, std::size_t from)
{
    std::size_t end = from;
    while (end < attributes.size() && attributes[end].parent() == element)
        ++end;
    return end;
}

// Run only once the trees are known to have the same shape, so that the two walks pair the elements.
bool sameAttributes(const platform::XmlDocument& first, const platform::XmlDocument& second)
{
    const platform::XPathResult firstAttributes = first.node().nodesForXPath("//@*");
    const platform::XPathResult secondAttributes = second.node().nodesForXPath("//@*");
    const std::vector<XmlNode>& a = firstAttributes.nodes;
    const std::vector<XmlNode>& b = secondAttributes.nodes;
    if (firstAttributes.failed() || secondAttributes.failed() || a.size() != b.size())
        return false;
    std::size_t i = 0;
    std::size_t j = 0;
    for (XmlNode x = first.rootElement(), y = second.rootElement(); x && y; x = x.nextNode(), y = y.nextNode()) {
        if (!x.isElement())
            continue;
        const std::size_t iEnd = attributesOf(x, a, i);
        const std::size_t jEnd = attributesOf(y, b, j);
        if (iEnd - i != jEnd - j)
            return false;
        for (; i < iEnd; ++i, ++j) {
            if (a[i].name() != b[j].name() || a[i].stringValue() != b[j].stringValue())
                return false;
        }
    }
    return i == a.size() && j == b.size();
}

} // namespace

bool documentsEqual(const platform::XmlDocument& first, const platform::XmlDocument& second)
{
    return sameElementsAndText(first, second) && sameAttributes(first, second);
}

} // namespace reelkeep
