/*
 * Answers XmlNode's questions about a libxml2 tree straight from the tree's own links, keeping no
 * state between calls. Two ways of walking sit side by side: firstWalked and lastWalked filter
 * siblings down to elements and text for the handles given out, while nextBelow leaves comments
 * and entity references in, so that the references still add their text to a string value. Apart
 * from kind, the functions use the raw node without checking it, so callers must pass a handle on
 * a libxml2 node.
 */
#include "platform/xml/XmlNodeTrees.h"

#include <libxml/tree.h>

#include <algorithm>

namespace platform::libxml2tree {
namespace {

std::string_view textOf(const xmlChar* text)
{
    return text ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

bool isText(const xmlNode* node) { return node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE; }

// The nodes a walk visits: elements and text.
bool isWalked(const xmlNode* node) { return node->type == XML_ELEMENT_NODE || isText(node); }

bool isDocument(const xmlNode* node) { return node->type == XML_DOCUMENT_NODE || node->type == XML_HTML_DOCUMENT_NODE; }

// Attributes and entity references keep children of their own that a walk must not enter.
bool hasWalkedChildren(const xmlNode* node) { return node->type == XML_ELEMENT_NODE || isDocument(node); }

// Returns node itself when it qualifies, and none when given none, so callers can pass an
// unchecked link.
xmlNode* firstWalked(xmlNode* node)
{
    while (node && !isWalked(node))
        node = node->next;
    return node;
}

xmlNode* lastWalked(xmlNode* node)
{
    while (node && !isWalked(node))
        node = node->prev;
    return node;
}

xmlNode* walkedNext(xmlNode* node)
{
    // An attribute's next link leads to its element's next attribute, which is no sibling in a
    // walk.
    return node->type == XML_ATTRIBUTE_NODE || isDocument(node) ? nullptr : firstWalked(node->next);
}

xmlNode* walkedPrevious(xmlNode* node)
{
    return node->type == XML_ATTRIBUTE_NODE || isDocument(node) ? nullptr : lastWalked(node->prev);
}

xmlNode* walkedFirstChild(xmlNode* node) { return hasWalkedChildren(node) ? firstWalked(node->children) : nullptr; }

xmlNode* walkedLastChild(xmlNode* node) { return hasWalkedChildren(node) ? lastWalked(node->last) : nullptr; }

bool isElementNamed(const xmlNode* node, std::string_view name)
{
    return node->type == XML_ELEMENT_NODE && textOf(node->name) == name;
}

void appendText(const xmlNode* node, std::string& out)
{
    if (isText(node)) {
        out += textOf(node->content);
    } else if (node->type == XML_ENTITY_REF_NODE) {
        // xmlNodeGetContent returns the expanded text as a new string, which belongs to the caller
        // and has to go back through xmlFree.
        xmlChar* content = xmlNodeGetContent(node);
        out += textOf(content);
        xmlFree(content);
    }
}

// The node after node in document order that is still below top, or none: the walk of a subtree
// without recursion.
xmlNode* nextBelow(xmlNode* node, const xmlNode* top)
{
    // The children link of an entity reference leads to the entity's declaration, outside the
    // subtree, so only elements and documents are entered.
    if (hasWalkedChildren(node) && node->children)
        return node->children;
    // Climbs to the nearest node with a next sibling but stops at top, whose own siblings lie
    // outside the subtree. If a holds b and then text y, and b holds text x, the walk below a goes
    // b, x, y and ends.
    while (node != top && !node->next)
        node = node->parent;
    return node == top ? nullptr : node->next;
}

// Appends the text of every text node below top, in document order.
void appendSubtreeText(xmlNode* top, std::string& out)
{
    for (xmlNode* node = top->children; node; node = nextBelow(node, top))
        appendText(node, out);
}

// Counts from 1, as XPath positions do: an element b after siblings b, c and b gets 3.
std::size_t positionAmongNamesakes(const xmlNode* node)
{
    std::size_t position = 1;
    for (const xmlNode* sibling = node->prev; sibling; sibling = sibling->prev) {
        if (sibling->type == XML_ELEMENT_NODE && xmlStrEqual(sibling->name, node->name))
            ++position;
    }
    return position;
}

std::size_t positionAmongTexts(const xmlNode* node)
{
    std::size_t position = 1;
    for (const xmlNode* sibling = node->prev; sibling; sibling = sibling->prev) {
        if (isText(sibling))
            ++position;
    }
    return position;
}

} // namespace

XmlNode::Kind kind(const XmlNode& handle)
{
    const xmlNode* node = handle.raw();
    if (!node)
        return XmlNode::Kind::None;
    if (node->type == XML_ELEMENT_NODE)
        return XmlNode::Kind::Element;
    if (isText(node))
        return XmlNode::Kind::Text;
    if (node->type == XML_ATTRIBUTE_NODE)
        return XmlNode::Kind::Attribute;
    if (isDocument(node))
        return XmlNode::Kind::Document;
    return XmlNode::Kind::Other;
}

std::string_view name(const XmlNode& handle)
{
    const xmlNode* node = handle.raw();
    // libxml2 gives text nodes a fixed name, "text", which must not pass for a name in the
    // document.
    if (node->type != XML_ELEMENT_NODE && node->type != XML_ATTRIBUTE_NODE)
        return {};
    return textOf(node->name);
}

bool hasName(const XmlNode& handle, std::string_view name) { return isElementNamed(handle.raw(), name); }

std::string stringValue(const XmlNode& handle)
{
    xmlNode* node = handle.raw();
    std::string value;
    if (isText(node)) {
        value = textOf(node->content);
        return value;
    }
    // The common leaf: an element holding one text node.
    xmlNode* only = node->children;
    if (hasWalkedChildren(node) && only && !only->next && isText(only)) {
        value = textOf(only->content);
        return value;
    }
    // An attribute's text sits in children that hasWalkedChildren does not admit, and entity
    // references among them have to be expanded, so they are joined here.
    if (node->type == XML_ATTRIBUTE_NODE) {
        for (xmlNode* child = node->children; child; child = child->next)
            appendText(child, value);
        return value;
    }
    if (hasWalkedChildren(node))
        appendSubtreeText(node, value);
    return value;
}

XmlNode parent(const XmlNode& handle) { return XmlNode(handle.raw()->parent); }

XmlNode firstChild(const XmlNode& handle) { return XmlNode(walkedFirstChild(handle.raw())); }

XmlNode nextSibling(const XmlNode& handle) { return XmlNode(walkedNext(handle.raw())); }

XmlNode nextNode(const XmlNode& handle)
{
    xmlNode* start = handle.raw();
    if (start->type == XML_ATTRIBUTE_NODE)
        return {};
    if (xmlNode* child = walkedFirstChild(start))
        return XmlNode(child);
    // With no child to enter, the next node is the nearest following sibling of the node or of an
    // ancestor; at the document the climb runs out.
    for (xmlNode* node = start; node; node = node->parent) {
        if (xmlNode* sibling = walkedNext(node))
            return XmlNode(sibling);
    }
    return {};
}

XmlNode previousNode(const XmlNode& handle)
{
    xmlNode* start = handle.raw();
    if (start->type == XML_ATTRIBUTE_NODE || isDocument(start))
        return {};
    xmlNode* node = walkedPrevious(start);
    if (!node)
        return XmlNode(start->parent);
    // The node just before start in document order is the deepest last descendant of its previous
    // sibling. If b holds c and is followed by d, the node before d is c, while the node before b
    // is its parent.
    while (xmlNode* last = walkedLastChild(node))
        node = last;
    return XmlNode(node);
}

XmlNode document(const XmlNode& handle)
{
    const xmlNode* node = handle.raw();
    // xmlDoc begins with the same fields as xmlNode, so the document can be handled as a node.
    return XmlNode(node->doc ? reinterpret_cast<xmlNode*>(node->doc) : nullptr);
}

std::string xpath(const XmlNode& handle)
{
    const xmlNode* node = handle.raw();
    if (isDocument(node))
        return "/";
    std::vector<const xmlNode*> elements;
    // Text and attributes are no step among the elements, so the climb starts at their parent and
    // their own step is added last. A text in the second b under the root a gives
    // /a[1]/b[2]/text()[1].
    const xmlNode* start = node->type == XML_ELEMENT_NODE ? node : node->parent;
    for (const xmlNode* element = start; element && element->type == XML_ELEMENT_NODE; element = element->parent)
        elements.push_back(element);
    std::string path;
    for (auto element = elements.rbegin(); element != elements.rend(); ++element) {
        path += '/';
        path += textOf((*element)->name);
        path += '[';
        path += std::to_string(positionAmongNamesakes(*element));
        path += ']';
    }
    if (isText(node)) {
        path += "/text()[" + std::to_string(positionAmongTexts(node)) + "]";
    } else if (node->type == XML_ATTRIBUTE_NODE) {
        path += "/@";
        path += textOf(node->name);
    }
    return path;
}

XmlNode firstChildNamed(const XmlNode& handle, std::string_view name)
{
    xmlNode* node = handle.raw();
    if (!hasWalkedChildren(node))
        return {};
    for (xmlNode* child = node->children; child; child = child->next) {
        if (isElementNamed(child, name))
            return XmlNode(child);
    }
    return {};
}

XmlNode firstDescendantNamed(const XmlNode& handle, std::string_view name)
{
    xmlNode* top = handle.raw();
    if (!hasWalkedChildren(top))
        return {};
    for (xmlNode* node = top->children; node; node = nextBelow(node, top)) {
        if (isElementNamed(node, name))
            return XmlNode(node);
    }
    return {};
}

XmlNode attributeNamed(const XmlNode& handle, std::string_view name)
{
    const xmlNode* node = handle.raw();
    if (node->type != XML_ELEMENT_NODE)
        return {};
    for (xmlAttr* attribute = node->properties; attribute; attribute = attribute->next) {
        if (textOf(attribute->name) == name)
            return XmlNode(reinterpret_cast<xmlNode*>(attribute));
    }
    return {};
}

bool hasNoNamespace(const XmlNode& handle)
{
    const xmlNode* node = handle.raw();
    if (node->type != XML_ELEMENT_NODE && node->type != XML_ATTRIBUTE_NODE)
        return false;
    // ns is set for an element under a default namespace too, though its name has no prefix.
    return node->ns == nullptr;
}

bool hasAncestorOrSelfNamed(const XmlNode& handle, std::string_view name)
{
    for (const xmlNode* node = handle.raw(); node; node = node->parent) {
        if (isElementNamed(node, name))
            return true;
    }
    return false;
}

} // namespace platform::libxml2tree
