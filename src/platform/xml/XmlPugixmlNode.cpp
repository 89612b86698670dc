/*
 * Navigates, names and reads the nodes of a pugixml tree behind XmlNode handles. Functions unwrap
 * a handle into the mirrored fields, follow the raw links and wrap what they find, with an empty
 * handle for none. An attribute's handle also carries its owning element as the node, so
 * attributeOf is tested wherever the two must be told apart. Steps to children and siblings stop
 * only at elements and text, passing over comments and instructions, while steps upward can reach
 * the document. Nothing here changes the tree.
 */
#include "platform/xml/XmlNodeTrees.h"
#include "platform/xml/XmlPugixmlFields.h"

#include <cstring>
#include <vector>

namespace platform::pugixmltree {
namespace {

using Node = PugixmlNodeFields;

// For an attribute's handle this is the owning element. Callers such as kind() read the result
// without a null test, so the handle must hold a node.
Node* nodeOf(const XmlNode& handle) { return fieldsOf(handle.pugixmlNode()); }

PugixmlAttributeFields* attributeOf(const XmlNode& handle)
{
    return reinterpret_cast<PugixmlAttributeFields*>(handle.pugixmlAttribute());
}

// Null becomes an empty handle, so the result of a walk can be passed in unchecked.
XmlNode handleOf(Node* node) { return node ? XmlNode::ofPugixml(structOf(node)) : XmlNode(); }

std::string_view textOf(const char* text) { return text ? std::string_view(text) : std::string_view(); }

bool isElement(const Node* node) { return typeOf(node) == pugi::node_element; }

// The nodes a walk visits: elements and text.
bool isWalked(const Node* node) { return isElement(node) || isPugixmlText(node); }

bool hasWalkedChildren(const Node* node) { return isElement(node) || typeOf(node) == pugi::node_document; }

Node* firstWalked(Node* node)
{
    while (node && !isWalked(node))
        node = node->nextSibling;
    return node;
}

// Steps through previousSibling(), which gives null at the first child; following the raw cyclic
// link instead would wrap round to the last child and might never end.
Node* lastWalked(Node* node)
{
    while (node && !isWalked(node))
        node = previousSibling(node);
    return node;
}

Node* walkedNext(Node* node) { return typeOf(node) == pugi::node_document ? nullptr : firstWalked(node->nextSibling); }

Node* walkedPrevious(Node* node)
{
    return typeOf(node) == pugi::node_document ? nullptr : lastWalked(previousSibling(node));
}

Node* walkedFirstChild(Node* node) { return hasWalkedChildren(node) ? firstWalked(node->firstChild) : nullptr; }

// The first child's cyclic link is the last child, so the walk starts at the end without passing
// over the children in between.
Node* walkedLastChild(Node* node)
{
    return hasWalkedChildren(node) && node->firstChild ? lastWalked(node->firstChild->previousSiblingCyclic) : nullptr;
}

bool isElementNamed(const Node* node, std::string_view name) { return isElement(node) && textEquals(node->name, name); }

// The node after node in document order that is still below top, or none: the walk of a subtree
// without recursion.
Node* nextBelow(Node* node, const Node* top)
{
    if (hasWalkedChildren(node) && node->firstChild)
        return node->firstChild;
    // Climbs until a node has a next sibling or top is reached. In <a><b>t</b><c/></a> with top a,
    // the text t has no sibling, so the climb stops at b and gives c; from c it reaches a and
    // gives none. The node must lie within top, or the climb would run past the root to a null
    // parent.
    while (node != top && !node->nextSibling)
        node = node->parent;
    return node == top ? nullptr : node->nextSibling;
}

// Appends the text of every text node below top, in document order.
void appendSubtreeText(Node* top, std::string& out)
{
    for (Node* node = top->firstChild; node; node = nextBelow(node, top)) {
        if (isPugixmlText(node))
            out += textOf(node->value);
    }
}

// Counts from 1, as XPath positions do: the second b among <b/><c/><b/> gets 2, since c has
// another name. Each call walks back over all earlier siblings.
std::size_t positionAmongNamesakes(const Node* node)
{
    std::size_t position = 1;
    for (const Node* sibling = previousSibling(node); sibling; sibling = previousSibling(sibling)) {
        if (isElement(sibling) && std::strcmp(sibling->name, node->name) == 0)
            ++position;
    }
    return position;
}

// Plain text and CDATA sections are counted together, each node on its own.
std::size_t positionAmongTexts(const Node* node)
{
    std::size_t position = 1;
    for (const Node* sibling = previousSibling(node); sibling; sibling = previousSibling(sibling)) {
        if (isPugixmlText(sibling))
            ++position;
    }
    return position;
}

} // namespace

XmlNode::Kind kind(const XmlNode& handle)
{
    if (attributeOf(handle))
        return XmlNode::Kind::Attribute;
    const Node* node = nodeOf(handle);
    if (isElement(node))
        return XmlNode::Kind::Element;
    if (isPugixmlText(node))
        return XmlNode::Kind::Text;
    if (typeOf(node) == pugi::node_document)
        return XmlNode::Kind::Document;
    return XmlNode::Kind::Other;
}

std::string_view name(const XmlNode& handle)
{
    if (const PugixmlAttributeFields* attribute = attributeOf(handle))
        return textOf(attribute->name);
    const Node* node = nodeOf(handle);
    return isElement(node) ? textOf(node->name) : std::string_view();
}

bool hasName(const XmlNode& handle, std::string_view name)
{
    return !attributeOf(handle) && isElementNamed(nodeOf(handle), name);
}

std::string stringValue(const XmlNode& handle)
{
    if (const PugixmlAttributeFields* attribute = attributeOf(handle))
        return std::string(textOf(attribute->value));
    Node* node = nodeOf(handle);
    if (isPugixmlText(node))
        return std::string(textOf(node->value));
    // The common leaf: an element holding one text node.
    const Node* only = node->firstChild;
    if (hasWalkedChildren(node) && only && !only->nextSibling && isPugixmlText(only))
        return std::string(textOf(only->value));
    // For an element or the document, text is gathered from all levels below; a comment or an
    // instruction gives an empty string.
    std::string value;
    if (hasWalkedChildren(node))
        appendSubtreeText(node, value);
    return value;
}

XmlNode parent(const XmlNode& handle)
{
    // The handle's node is already the owning element, so it is the parent itself, not a step up
    // from it.
    if (attributeOf(handle))
        return handleOf(nodeOf(handle));
    return handleOf(nodeOf(handle)->parent);
}

XmlNode firstChild(const XmlNode& handle)
{
    return attributeOf(handle) ? XmlNode() : handleOf(walkedFirstChild(nodeOf(handle)));
}

XmlNode nextSibling(const XmlNode& handle)
{
    return attributeOf(handle) ? XmlNode() : handleOf(walkedNext(nodeOf(handle)));
}

// Document order: first child, else next sibling, else the next sibling of the nearest ancestor
// that has one. The walk is not bounded by the starting node's subtree; it ends at the document,
// which has neither sibling nor parent.
XmlNode nextNode(const XmlNode& handle)
{
    if (attributeOf(handle))
        return {};
    Node* start = nodeOf(handle);
    if (Node* child = walkedFirstChild(start))
        return handleOf(child);
    for (Node* node = start; node; node = node->parent) {
        if (Node* sibling = walkedNext(node))
            return handleOf(sibling);
    }
    return {};
}

// The reverse of nextNode: the deepest last descendant of the previous sibling, or the parent when
// there is no such sibling. In <a><b>t</b><c/></a> the node before c is the text t, not b, and the
// node before b is a. The root element with nothing walked before it gives the document.
XmlNode previousNode(const XmlNode& handle)
{
    Node* start = nodeOf(handle);
    if (attributeOf(handle) || typeOf(start) == pugi::node_document)
        return {};
    Node* node = walkedPrevious(start);
    if (!node)
        return handleOf(start->parent);
    while (Node* last = walkedLastChild(node))
        node = last;
    return handleOf(node);
}

XmlNode document(const XmlNode& handle)
{
    Node* node = nodeOf(handle);
    while (node->parent)
        node = node->parent;
    // A topmost node that is not a document gives an empty handle.
    return typeOf(node) == pugi::node_document ? handleOf(node) : XmlNode();
}

// Builds a path with a position at every element, such as /a[1]/b[2]/text()[1] for a text or
// /a[1]/b[2]/@x for an attribute. Elements are collected from the node upward, up to the document,
// and written in reverse.
std::string xpath(const XmlNode& handle)
{
    const Node* node = nodeOf(handle);
    const PugixmlAttributeFields* attribute = attributeOf(handle);
    if (!attribute && typeOf(node) == pugi::node_document)
        return "/";
    std::vector<const Node*> elements;
    // An attribute starts at its owning element; a text, or another node that is not an element,
    // starts at its parent. Only attributes and texts then add a step of their own.
    const Node* start = attribute || isElement(node) ? node : node->parent;
    for (const Node* element = start; element && isElement(element); element = element->parent)
        elements.push_back(element);
    std::string path;
    for (auto element = elements.rbegin(); element != elements.rend(); ++element) {
        path += '/';
        path += textOf((*element)->name);
        path += '[';
        path += std::to_string(positionAmongNamesakes(*element));
        path += ']';
    }
    if (attribute) {
        path += "/@";
        path += textOf(attribute->name);
    } else if (isPugixmlText(node)) {
        path += "/text()[" + std::to_string(positionAmongTexts(node)) + "]";
    }
    return path;
}

XmlNode firstChildNamed(const XmlNode& handle, std::string_view name)
{
    Node* node = nodeOf(handle);
    if (attributeOf(handle) || !hasWalkedChildren(node))
        return {};
    for (Node* child = node->firstChild; child; child = child->nextSibling) {
        if (isElementNamed(child, name))
            return handleOf(child);
    }
    return {};
}

// Searches in document order and starts below the handle's node, so that node itself is never the
// result.
XmlNode firstDescendantNamed(const XmlNode& handle, std::string_view name)
{
    Node* top = nodeOf(handle);
    if (attributeOf(handle) || !hasWalkedChildren(top))
        return {};
    for (Node* node = top->firstChild; node; node = nextBelow(node, top)) {
        if (isElementNamed(node, name))
            return handleOf(node);
    }
    return {};
}

XmlNode attributeNamed(const XmlNode& handle, std::string_view name)
{
    Node* node = nodeOf(handle);
    if (attributeOf(handle) || !isElement(node))
        return {};
    for (PugixmlAttributeFields* attribute = node->firstAttribute; attribute; attribute = attribute->nextAttribute) {
        // The handle is given the element too, which parent() and xpath() rely on for attributes.
        if (textEquals(attribute->name, name))
            return XmlNode::ofPugixmlAttribute(reinterpret_cast<pugi::xml_attribute_struct*>(attribute),
                                               structOf(node));
    }
    return {};
}

// Documents with namespace declarations are read by libxml2, so no name here has a namespace.
bool hasNoNamespace(const XmlNode& handle) { return attributeOf(handle) || isElement(nodeOf(handle)); }

// An attribute's search begins with its owning element.
bool hasAncestorOrSelfNamed(const XmlNode& handle, std::string_view name)
{
    for (const Node* node = nodeOf(handle); node; node = node->parent) {
        if (isElementNamed(node, name))
            return true;
    }
    return false;
}

} // namespace platform::pugixmltree
