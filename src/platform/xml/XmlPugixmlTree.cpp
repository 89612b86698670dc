#include "platform/xml/XmlPugixmlTree.h"

#include "platform/xml/XmlPugixmlDigest.h"
#include "platform/xml/XmlPugixmlFields.h"
#include "platform/xml/XmlPugixmlScreen.h"

#include <cstring>
#include <string_view>

namespace platform {
namespace {

using Node = PugixmlNodeFields;

// Comments and instructions are part of the tree as in libxml2's; whitespace-only text is kept
// where it is an element's only content, which is where libxml2 keeps it outside mixed content;
// the top level is read as a fragment so that what libxml2 refuses there shows up as nodes.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_comments |
                                   pugi::parse_pi | pugi::parse_declaration | pugi::parse_doctype |
                                   pugi::parse_fragment;

std::string_view textOf(const char* text) { return text ? std::string_view(text) : std::string_view(); }

bool isBlank(std::string_view text) { return text.find_first_not_of(" \t\n") == std::string_view::npos; }

bool equalsIgnoringCase(std::string_view text, std::string_view lower)
{
    if (text.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != lower[i])
            return false;
    }
    return true;
}

// Names with a prefix or beyond ASCII are where the two parsers' rules part.
bool isPlainName(const char* name)
{
    if (!name || !*name)
        return false;
    for (; *name; ++name) {
        if (*name == ':' || static_cast<unsigned char>(*name) >= 0x80)
            return false;
    }
    return true;
}

class Tidying {
public:
    // declarationAtStart: whether the text opens with "<?xml", as libxml2 wants a declaration.
    Tidying(XmlPugixmlTree& tree, bool declarationAtStart) : m_tree(tree), m_declarationAtStart(declarationAtStart) {}

    bool run()
    {
        Node* document = fieldsOf(m_tree.document.internal_object());
        return tidyTopLevel(document) && recordPugixmlDigests(m_tree, isPlainWithPlainChildren);
    }

private:
    bool tidyTopLevel(Node* document)
    {
        std::size_t elements = 0;
        for (Node* node = document->firstChild; node;) {
            Node* next = node->nextSibling;
            switch (typeOf(node)) {
            case pugi::node_element:
                ++elements;
                break;
            case pugi::node_pcdata:
                if (!isBlank(textOf(node->value)))
                    return false;
                remove(node);
                break;
            case pugi::node_declaration:
                if (node != document->firstChild || !readDeclaration(node))
                    return false;
                remove(node);
                break;
            case pugi::node_doctype:
                // A document type that only names its root declares nothing that changes the tree, and
                // XPath does not see it. It is written out first, so it must come first.
                if (node != document->firstChild || !isPlainName(node->value) ||
                    textOf(node->value).find_first_of(" \t\n'\"[") != std::string_view::npos)
                    return false;
                m_tree.documentType = textOf(node->value);
                remove(node);
                break;
            case pugi::node_comment:
            case pugi::node_pi:
                if (!isPlainOther(node))
                    return false;
                break;
            default:
                return false;
            }
            node = next;
        }
        return elements == 1;
    }

    bool readDeclaration(Node* declaration)
    {
        if (!m_declarationAtStart)
            return false;
        bool hasVersion = false;
        for (const PugixmlAttributeFields* attribute = declaration->firstAttribute; attribute;
             attribute = attribute->nextAttribute) {
            const std::string_view name = textOf(attribute->name);
            const std::string_view value = textOf(attribute->value);
            if (name == "version" && value == "1.0")
                hasVersion = true;
            else if (name == "encoding" && equalsIgnoringCase(value, "utf-8"))
                m_tree.declaredEncoding = value;
            else if (name == "standalone" && (value == "yes" || value == "no"))
                m_tree.declaredStandalone = value;
            else
                return false;
        }
        return hasVersion;
    }

    // Checked in the walk that records the digests, in document order (the order of the nodes in memory).
    static bool isPlainWithPlainChildren(const Node* element)
    {
        return isPlainElement(element) && tidyChildren(element);
    }

    static bool isPlainElement(const Node* element)
    {
        if (!isPlainName(element->name))
            return false;
        for (const PugixmlAttributeFields* attribute = element->firstAttribute; attribute;
             attribute = attribute->nextAttribute) {
            if (!isPlainName(attribute->name) || std::strcmp(attribute->name, "xmlns") == 0 ||
                (attribute->value && std::strchr(attribute->value, '<')))
                return false;
            for (const PugixmlAttributeFields* other = attribute->nextAttribute; other; other = other->nextAttribute) {
                if (std::strcmp(other->name, attribute->name) == 0)
                    return false;
            }
        }
        return true;
    }

    static bool isPlainOther(const Node* node)
    {
        const std::string_view value = textOf(node->value);
        if (typeOf(node) == pugi::node_comment)
            return value.find("--") == std::string_view::npos && !value.ends_with('-');
        return isPlainName(node->name) && !equalsIgnoringCase(textOf(node->name), "xml");
    }

    // libxml2 keeps whitespace-only text beside other text, which pugixml has dropped by then:
    // an element with text and other children (mixed content) is left to libxml2.
    static bool tidyChildren(const Node* element)
    {
        bool hasText = false;
        bool hasOthers = false;
        for (const Node* child = element->firstChild; child; child = child->nextSibling) {
            switch (typeOf(child)) {
            case pugi::node_element:
                hasOthers = true;
                break;
            case pugi::node_pcdata:
                if (child->value && std::strstr(child->value, "]]>"))
                    return false;
                hasText = true;
                break;
            case pugi::node_cdata:
                // libxml2 joins neighbouring sections into one.
                if (const Node* previous = previousSibling(child); previous && typeOf(previous) == pugi::node_cdata)
                    return false;
                hasOthers = true;
                break;
            case pugi::node_comment:
            case pugi::node_pi:
                if (!isPlainOther(child))
                    return false;
                hasOthers = true;
                break;
            default:
                return false;
            }
        }
        return !(hasText && hasOthers);
    }

    static void remove(Node* node)
    {
        pugi::xml_node(structOf(node)).parent().remove_child(pugi::xml_node(structOf(node)));
    }

    XmlPugixmlTree& m_tree;
    bool m_declarationAtStart;
};

} // namespace

std::unique_ptr<XmlPugixmlTree> pugixmlTreeOf(char* text, std::size_t size)
{
    if (!pugixmlLayoutIsKnown() || !bytesSuitPugixml(std::string_view(text, size))) {
        pugi::get_memory_deallocation_function()(text);
        return nullptr;
    }
    auto tree = std::make_unique<XmlPugixmlTree>();
    tree->textSize = size;
    // Read before the parse, which rewrites the text in place.
    std::string_view start(text, size);
    if (start.starts_with("\xEF\xBB\xBF"))
        start.remove_prefix(3);
    const bool declarationAtStart = start.starts_with("<?xml");
    const XmlArena::Use use(tree->arena);
    // The document owns the text from here on, parsed or not.
    if (!tree->document.load_buffer_inplace_own(text, size, kParseOptions, pugi::encoding_utf8))
        return nullptr;
    if (!Tidying(*tree, declarationAtStart).run())
        return nullptr;
    return tree;
}

} // namespace platform
