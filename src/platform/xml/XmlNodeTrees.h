#pragma once

#include "platform/xml/XmlNode.h"

#include <string>
#include <string_view>

// What XmlNode asks of the tree it stands on: one set of functions per parser's tree, each meaning
// what the XmlNode member of its name means, and each given handles on its own tree only.
namespace platform {

namespace libxml2tree {
XmlNode::Kind kind(const XmlNode& node);
std::string_view name(const XmlNode& node);
bool hasName(const XmlNode& node, std::string_view name);
std::string stringValue(const XmlNode& node);
XmlNode parent(const XmlNode& node);
XmlNode firstChild(const XmlNode& node);
XmlNode nextSibling(const XmlNode& node);
XmlNode nextNode(const XmlNode& node);
XmlNode previousNode(const XmlNode& node);
XmlNode document(const XmlNode& node);
std::string xpath(const XmlNode& node);
XmlNode firstChildNamed(const XmlNode& node, std::string_view name);
XmlNode firstDescendantNamed(const XmlNode& node, std::string_view name);
XmlNode attributeNamed(const XmlNode& node, std::string_view name);
bool hasNoNamespace(const XmlNode& node);
bool hasAncestorOrSelfNamed(const XmlNode& node, std::string_view name);
} // namespace libxml2tree

namespace pugixmltree {
XmlNode::Kind kind(const XmlNode& node);
std::string_view name(const XmlNode& node);
bool hasName(const XmlNode& node, std::string_view name);
std::string stringValue(const XmlNode& node);
XmlNode parent(const XmlNode& node);
XmlNode firstChild(const XmlNode& node);
XmlNode nextSibling(const XmlNode& node);
XmlNode nextNode(const XmlNode& node);
XmlNode previousNode(const XmlNode& node);
XmlNode document(const XmlNode& node);
std::string xpath(const XmlNode& node);
XmlNode firstChildNamed(const XmlNode& node, std::string_view name);
XmlNode firstDescendantNamed(const XmlNode& node, std::string_view name);
XmlNode attributeNamed(const XmlNode& node, std::string_view name);
bool hasNoNamespace(const XmlNode& node);
bool hasAncestorOrSelfNamed(const XmlNode& node, std::string_view name);
} // namespace pugixmltree

} // namespace platform
