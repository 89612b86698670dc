#include "platform/xml/XmlNode.h"

#include "platform/xml/XmlXPath.h"

#include <libxml/tree.h>

#include <algorithm>

namespace platform {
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
        xmlChar* content = xmlNodeGetContent(node);
        out += textOf(content);
        xmlFree(content);
    }
}

// Appends the text of every text node below top, in document order, without recursion.
void appendSubtreeText(xmlNode* top, std::string& out)
{
    xmlNode* node = top->children;
    while (node) {
        appendText(node, out);
        if (hasWalkedChildren(node) && node->children) {
            node = node->children;
            continue;
        }
        while (node != top && !node->next)
            node = node->parent;
        if (node == top)
            break;
        node = node->next;
    }
}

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

XmlNode::Kind XmlNode::kind() const
{
    if (!m_node)
        return Kind::None;
    if (m_node->type == XML_ELEMENT_NODE)
        return Kind::Element;
    if (isText(m_node))
        return Kind::Text;
    if (m_node->type == XML_ATTRIBUTE_NODE)
        return Kind::Attribute;
    if (isDocument(m_node))
        return Kind::Document;
    return Kind::Other;
}

std::string_view XmlNode::name() const
{
    if (!m_node || (m_node->type != XML_ELEMENT_NODE && m_node->type != XML_ATTRIBUTE_NODE))
        return {};
    return textOf(m_node->name);
}

std::string XmlNode::stringValue() const
{
    std::string value;
    if (!m_node)
        return value;
    if (isText(m_node)) {
        value = textOf(m_node->content);
        return value;
    }
    // The common leaf: an element holding one text node.
    xmlNode* only = m_node->children;
    if (hasWalkedChildren(m_node) && only && !only->next && isText(only)) {
        value = textOf(only->content);
        return value;
    }
    if (m_node->type == XML_ATTRIBUTE_NODE) {
        for (xmlNode* child = m_node->children; child; child = child->next)
            appendText(child, value);
        return value;
    }
    if (hasWalkedChildren(m_node))
        appendSubtreeText(m_node, value);
    return value;
}

XmlNode XmlNode::parent() const { return XmlNode(m_node ? m_node->parent : nullptr); }

XmlNode XmlNode::firstChild() const { return XmlNode(m_node ? walkedFirstChild(m_node) : nullptr); }

XmlNode XmlNode::nextSibling() const { return XmlNode(m_node ? walkedNext(m_node) : nullptr); }

std::vector<XmlNode> XmlNode::children() const
{
    std::vector<XmlNode> result;
    for (XmlNode child = firstChild(); child; child = child.nextSibling())
        result.push_back(child);
    return result;
}

std::size_t XmlNode::childCount() const
{
    std::size_t count = 0;
    for (XmlNode child = firstChild(); child; child = child.nextSibling())
        ++count;
    return count;
}

XmlNode XmlNode::nextNode() const
{
    if (!m_node || m_node->type == XML_ATTRIBUTE_NODE)
        return {};
    if (xmlNode* child = walkedFirstChild(m_node))
        return XmlNode(child);
    for (xmlNode* node = m_node; node; node = node->parent) {
        if (xmlNode* sibling = walkedNext(node))
            return XmlNode(sibling);
    }
    return {};
}

XmlNode XmlNode::previousNode() const
{
    if (!m_node || m_node->type == XML_ATTRIBUTE_NODE || isDocument(m_node))
        return {};
    xmlNode* node = walkedPrevious(m_node);
    if (!node)
        return XmlNode(m_node->parent);
    while (xmlNode* last = walkedLastChild(node))
        node = last;
    return XmlNode(node);
}

XmlNode XmlNode::document() const
{
    return XmlNode(m_node && m_node->doc ? reinterpret_cast<xmlNode*>(m_node->doc) : nullptr);
}

std::string XmlNode::xpath() const
{
    if (!m_node)
        return {};
    if (isDocument(m_node))
        return "/";
    std::vector<const xmlNode*> elements;
    const xmlNode* start = m_node->type == XML_ELEMENT_NODE ? m_node : m_node->parent;
    for (const xmlNode* node = start; node && node->type == XML_ELEMENT_NODE; node = node->parent)
        elements.push_back(node);
    std::string path;
    for (auto element = elements.rbegin(); element != elements.rend(); ++element) {
        path += '/';
        path += textOf((*element)->name);
        path += '[';
        path += std::to_string(positionAmongNamesakes(*element));
        path += ']';
    }
    if (isText(m_node)) {
        path += "/text()[" + std::to_string(positionAmongTexts(m_node)) + "]";
    } else if (m_node->type == XML_ATTRIBUTE_NODE) {
        path += "/@";
        path += textOf(m_node->name);
    }
    return path;
}

XmlNode XmlNode::firstChildNamed(std::string_view name) const
{
    if (!m_node || !hasWalkedChildren(m_node))
        return {};
    for (xmlNode* child = m_node->children; child; child = child->next) {
        if (isElementNamed(child, name))
            return XmlNode(child);
    }
    return {};
}

XmlNode XmlNode::firstDescendantNamed(std::string_view name) const
{
    if (!m_node || !hasWalkedChildren(m_node))
        return {};
    xmlNode* node = m_node->children;
    while (node) {
        if (isElementNamed(node, name))
            return XmlNode(node);
        if (node->type == XML_ELEMENT_NODE && node->children) {
            node = node->children;
            continue;
        }
        while (node != m_node && !node->next)
            node = node->parent;
        if (node == m_node)
            break;
        node = node->next;
    }
    return {};
}

XmlNode XmlNode::attributeNamed(std::string_view name) const
{
    if (!m_node || m_node->type != XML_ELEMENT_NODE)
        return {};
    for (xmlAttr* attribute = m_node->properties; attribute; attribute = attribute->next) {
        if (textOf(attribute->name) == name)
            return XmlNode(reinterpret_cast<xmlNode*>(attribute));
    }
    return {};
}

bool XmlNode::hasNoNamespace() const
{
    if (!m_node || (m_node->type != XML_ELEMENT_NODE && m_node->type != XML_ATTRIBUTE_NODE))
        return false;
    return m_node->ns == nullptr;
}

bool XmlNode::hasAncestorOrSelfNamed(std::string_view name) const
{
    for (const xmlNode* node = m_node; node; node = node->parent) {
        if (isElementNamed(node, name))
            return true;
    }
    return false;
}

XPathResult XmlNode::nodesForXPath(std::string_view expression, std::initializer_list<XPathVariable> variables) const
{
    XPathResult result;
    const XmlXPath* compiled = XmlXPath::cached(expression, result.error);
    if (!compiled)
        return result;
    return compiled->evaluate(*this, variables);
}

} // namespace platform
