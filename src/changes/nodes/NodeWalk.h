#pragma once

#include "platform/xml/XmlNode.h"

#include <string_view>

namespace reelkeep {

// Moving through an XMEML tree during a comparison; each costs at most the depth of the node.

// The nearest ancestor named name; the node itself never counts.
platform::XmlNode nodeParentWithName(platform::XmlNode node, std::string_view name);
// The node's next sibling, else the next sibling of the nearest ancestor that has one.
platform::XmlNode nextSiblingForNode(platform::XmlNode node);
// Where the walk of the older document goes on once the newer walk has moved on to newNode: the
// caller steps one node forward from the result.
platform::XmlNode nextBaseNode(platform::XmlNode baseNode, platform::XmlNode newNode);

} // namespace reelkeep
