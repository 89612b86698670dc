#pragma once

#include "platform/xml/XmlPugixmlTree.h"

#include <string>

namespace platform {

// The tree indented, byte for byte as libxml2 writes the tree it builds of the same document: the
// declaration as the document's asked, two spaces a level (no deeper than libxml2 indents), an
// element that holds text written without indenting anything inside it, and beyond ASCII as
// character references when the document names no encoding.
std::string indentedPugixmlText(const XmlPugixmlTree& tree);

} // namespace platform
