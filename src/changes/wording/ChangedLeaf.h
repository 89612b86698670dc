#pragma once

#include "changes/nodes/IndexedStringList.h"
#include "platform/xml/XmlNode.h"

#include <string_view>

namespace reelkeep {

class NodePaths;

// A leaf whose text differs between the older and the newer document, with what the wording rules
// read around it.
struct ChangedLeaf {
    platform::XmlNode node;
    std::string_view nodeName;
    std::string_view nodeValue;
    platform::XmlNode nodeParent;
    std::string_view nodeParentName;
    platform::XmlNode oldNode;
    std::string_view oldValue;
    // The text of every "uuid" of the older document.
    const IndexedStringList& uuidList;
    // The names of the older document's markers, when the caller already has them.
    const IndexedStringList* oldMarkerNames = nullptr;
    // Writes the XPaths of the comparison's nodes, when the caller keeps one for the whole comparison.
    NodePaths* paths = nullptr;
};

} // namespace reelkeep
