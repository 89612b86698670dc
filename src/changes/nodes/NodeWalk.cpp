/*
 * Moves through the trees of a comparison along parent and sibling links, with a null node meaning
 * that nothing was found. To place the older walk, nextBaseNode tries the base node, then the
 * sibling after it, then the one after its parent.
 */
#include "changes/nodes/NodeWalk.h"

namespace reelkeep {
namespace {

// A missing name matches nothing.
bool sameName(platform::XmlNode node, std::string_view name) { return node && !name.empty() && node.name() == name; }

} // namespace

platform::XmlNode nodeParentWithName(platform::XmlNode node, std::string_view name)
{
    for (platform::XmlNode ancestor = node.parent(); ancestor; ancestor = ancestor.parent()) {
        if (ancestor.hasName(name))
            return ancestor;
    }
    return {};
}

platform::XmlNode nextSiblingForNode(platform::XmlNode node)
{
    for (platform::XmlNode current = node; current; current = current.parent()) {
        if (platform::XmlNode sibling = current.nextSibling())
            return sibling;
    }
    return {};
}

platform::XmlNode nextBaseNode(platform::XmlNode baseNode, platform::XmlNode newNode)
{
    const std::string_view newName = newNode.name();
    // The caller's step forward from the previous node lands on baseNode again, which already has
    // the wanted name.
    if (sameName(baseNode, newName))
        return baseNode.previousNode();
    if (platform::XmlNode sibling = nextSiblingForNode(baseNode); sameName(sibling, newName))
        return sibling;
    if (platform::XmlNode uncle = nextSiblingForNode(baseNode.parent()); sameName(uncle, newName))
        return uncle;
    return baseNode.previousNode();
}

} // namespace reelkeep
