#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

struct _xmlNode;

namespace pugi {
struct xml_node_struct;
struct xml_attribute_struct;
} // namespace pugi

namespace platform {

class XmlNode;

// A value bound to "$name" in an XPath expression, so that outside text never becomes part of the
// expression itself.
struct XPathVariable {
    std::string_view name;
    std::string_view value;
};

// What an XPath query selected, in document order; on a compile or evaluation error no nodes and
// the library's description of the error.
struct XPathResult {
    std::vector<XmlNode> nodes;
    std::string error;
    bool failed() const { return !error.empty(); }
};

// A non-owning handle on a node of an XmlDocument: an element, a text node, an attribute (only as
// an XPath result) or the document itself. Valid while its document lives; a default-constructed
// handle is "no node", and every accessor of it answers with no node or empty text. The node is
// one of a libxml2 tree or of a pugixml tree (XmlDocument picks which); both answer alike.
//
// Walking (children, siblings, next and previous node) sees elements and text only: comments,
// processing instructions and the document type are skipped, attributes are never visited.
class XmlNode {
public:
    enum class Kind { None, Element, Text, Attribute, Document, Other };

    XmlNode() = default;
    explicit XmlNode(_xmlNode* node) : m_node(node) {}
    static XmlNode ofPugixml(pugi::xml_node_struct* node) { return XmlNode(node, nullptr, Tree::Pugixml); }
    // An attribute of a pugixml tree knows nothing of its element, so the handle keeps both.
    static XmlNode ofPugixmlAttribute(pugi::xml_attribute_struct* attribute, pugi::xml_node_struct* element)
    {
        return XmlNode(attribute, element, Tree::PugixmlAttribute);
    }

    explicit operator bool() const { return m_node != nullptr; }
    bool operator==(const XmlNode&) const = default;

    Kind kind() const;
    bool isElement() const { return kind() == Kind::Element; }
    // The element's or attribute's name; empty for text, the document and no node.
    std::string_view name() const;
    // Whether the node is an element with that name.
    bool hasName(std::string_view name) const;
    // The text of the node and all its descendants in document order (an attribute's value).
    std::string stringValue() const;

    // The root element's parent is the document node.
    XmlNode parent() const;
    XmlNode firstChild() const;
    XmlNode nextSibling() const;
    std::vector<XmlNode> children() const;
    std::size_t childCount() const;
    // Neighbours in document order. The previous node of the root element is the document node, whose
    // next node is the root element again.
    XmlNode nextNode() const;
    XmlNode previousNode() const;
    // The document node of the tree the node belongs to.
    XmlNode document() const;

    // "/" + name + "[" + position among same-named siblings + "]" for every element from the root down;
    // a text node ends in "/text()[position]", an attribute in "/@name".
    std::string xpath() const;

    // Direct equivalents of "./name[1]", ".//name[1]" and "./@name" that walk only the node's own
    // children or subtree.
    XmlNode firstChildNamed(std::string_view name) const;
    XmlNode firstDescendantNamed(std::string_view name) const;
    XmlNode attributeNamed(std::string_view name) const;
    // Whether an element or attribute has no namespace, as an XPath name test without a prefix asks.
    bool hasNoNamespace() const;
    // Whether the node or one of its ancestors is an element with that name, which is what searching
    // the node's XPath for "/" + name + "[" asks.
    bool hasAncestorOrSelfNamed(std::string_view name) const;

    // Runs an XPath expression with this node as the context node. Expressions are compiled once per
    // thread and reused; values from outside go in as variables, never into the expression.
    XPathResult nodesForXPath(std::string_view expression, std::initializer_list<XPathVariable> variables = {}) const;

    // Tells nodes apart, as a key of a map: equal for handles on the same node.
    const void* identity() const { return m_node; }
    // The libxml2 node, for code that changes a libxml2 tree; none for a node of a pugixml tree.
    _xmlNode* raw() const { return m_tree == Tree::Libxml2 ? static_cast<_xmlNode*>(m_node) : nullptr; }
    // For a node of a pugixml tree: the node, or an attribute's element; otherwise none.
    pugi::xml_node_struct* pugixmlNode() const
    {
        if (m_tree == Tree::PugixmlAttribute)
            return static_cast<pugi::xml_node_struct*>(m_element);
        return m_tree == Tree::Pugixml ? static_cast<pugi::xml_node_struct*>(m_node) : nullptr;
    }
    // For an attribute of a pugixml tree: the attribute; otherwise none.
    pugi::xml_attribute_struct* pugixmlAttribute() const
    {
        return m_tree == Tree::PugixmlAttribute ? static_cast<pugi::xml_attribute_struct*>(m_node) : nullptr;
    }

private:
    enum class Tree : unsigned char { Libxml2, Pugixml, PugixmlAttribute };

    XmlNode(void* node, void* element, Tree tree) : m_node(node), m_element(element), m_tree(tree) {}
    bool isPugixml() const { return m_tree != Tree::Libxml2; }

    void* m_node = nullptr;
    // A pugixml attribute's element.
    void* m_element = nullptr;
    Tree m_tree = Tree::Libxml2;
};

} // namespace platform
