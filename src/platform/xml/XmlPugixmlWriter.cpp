/*
 * Writes a pugixml tree back out as indented XML text. The entry function puts down the
 * declaration, then hands the top-level nodes one by one to a writer that follows the child,
 * sibling and parent links and appends to one shared output string. Text and attribute values pass
 * through an escaping step that copies plain runs whole and replaces only the bytes that need a
 * reference. Whether the document named an encoding is settled once, at construction, and from
 * then on governs both the declaration and the escaping.
 */
#include "platform/xml/XmlPugixmlWriter.h"

#include "platform/xml/XmlPugixmlFields.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace platform {
namespace {

using Node = PugixmlNodeFields;

// libxml2 indents no deeper than its indent buffer holds: thirty levels of two spaces.
constexpr std::size_t kDeepestIndent = 30;

// A null name or value reads as empty; building a string_view from a null pointer would be
// undefined.
std::string_view textOf(const char* text) { return text ? std::string_view(text) : std::string_view(); }

class Writer {
public:
    // Keeps a reference to out, not a copy, so the string must outlive the writer.
    Writer(const XmlPugixmlTree& tree, std::string& out) : m_out(out), m_encodingNamed(!tree.declaredEncoding.empty())
    {
    }

    void declaration(const XmlPugixmlTree& tree)
    {
        // The version is fixed: of the declaration, the tree keeps only the encoding and the
        // standalone value.
        m_out += "<?xml version=\"1.0\"";
        if (m_encodingNamed)
            m_out.append(" encoding=\"").append(tree.declaredEncoding).append("\"");
        if (!tree.declaredStandalone.empty())
            m_out.append(" standalone=\"").append(tree.declaredStandalone).append("\"");
        m_out += "?>\n";
        if (!tree.documentType.empty())
            m_out.append("<!DOCTYPE ").append(tree.documentType).append(">\n");
    }

    // A node of the top level or below, and everything in it; depth first, without recursion.
    void subtree(const Node* top)
    {
        const Node* node = top;
        std::size_t level = 0;
        // The element whose text turned indenting off, until it is closed.
        const Node* unindented = nullptr;
        while (true) {
            // Taken before the start tag is written: an element that holds text is still indented
            // itself, and only its content is not.
            const bool indent = !unindented;
            if (node != top && indent)
                indentTo(level);
            if (typeOf(node) == pugi::node_element && node->firstChild) {
                startTag(node);
                // Only the outermost element holding text is remembered, so closing a nested one
                // cannot turn indenting back on too early. In <a><p>x<b>y</b></p></a>, p is
                // remembered and b is not: a and p get lines of their own, and <p>x<b>y</b></p>
                // stays on one line.
                if (indent && holdsText(node))
                    unindented = node;
                m_out += '>';
                if (!unindented)
                    m_out += '\n';
                ++level;
                node = node->firstChild;
                continue;
            }
            leaf(node);
            // Up to the next sibling, closing what ends on the way.
            while (true) {
                // Tested before any sibling or parent link is followed, so the walk never leaves
                // top's subtree. The caller moves on to top's sibling and writes the line end
                // after it.
                if (node == top)
                    return;
                if (!unindented)
                    m_out += '\n';
                if (node->nextSibling) {
                    node = node->nextSibling;
                    break;
                }
                node = node->parent;
                // The level drops before indenting, so the closing tag lines up with its start
                // tag.
                --level;
                if (!unindented)
                    indentTo(level);
                m_out.append("</").append(textOf(node->name)).append(">");
                // Cleared only after the closing tag is out, so that tag directly follows the
                // text; the line end after it is written again.
                if (node == unindented)
                    unindented = nullptr;
            }
        }
    }

private:
    static bool holdsText(const Node* element)
    {
        // Only direct children count. Text deeper down turns indenting off from its own parent,
        // not from here.
        for (const Node* child = element->firstChild; child; child = child->nextSibling) {
            if (isPugixmlText(child))
                return true;
        }
        return false;
    }

    // Level 3 gives 6 spaces; level 30 and everything deeper gives 60.
    void indentTo(std::size_t level) { m_out.append(2 * std::min(level, kDeepestIndent), ' '); }

    void startTag(const Node* element)
    {
        m_out.append("<").append(textOf(element->name));
        for (const PugixmlAttributeFields* attribute = element->firstAttribute; attribute;
             attribute = attribute->nextAttribute) {
            m_out.append(" ").append(textOf(attribute->name)).append("=\"");
            escaped(textOf(attribute->value), true);
            m_out += '"';
        }
    }

    // Writes a node that the walk does not descend into. An element arrives here only when it has
    // no children, hence the self-closing form.
    void leaf(const Node* node)
    {
        switch (typeOf(node)) {
        case pugi::node_element:
            startTag(node);
            m_out += "/>";
            break;
        case pugi::node_pcdata:
            escaped(textOf(node->value), false);
            break;
        case pugi::node_cdata:
            // Written unescaped, because references are not expanded inside a CDATA section and
            // would change its content.
            m_out.append("<![CDATA[").append(textOf(node->value)).append("]]>");
            break;
        case pugi::node_comment:
            m_out.append("<!--").append(textOf(node->value)).append("-->");
            break;
        case pugi::node_pi:
            m_out.append("<?").append(textOf(node->name));
            // An instruction without data gets no blank before its end mark.
            if (node->value && *node->value)
                m_out.append(" ").append(node->value);
            m_out += "?>";
            break;
        default:
            break;
        }
    }

    // Text as libxml2 escapes it: markup characters and carriage returns always (in hexadecimal in
    // text when no encoding was named), blanks other than spaces in attributes, and beyond ASCII
    // when no encoding was named.
    void escaped(std::string_view text, bool inAttribute)
    {
        // Start of the run not copied yet. For "a<b", the '<' at 1 flushes "a" and writes "&lt;",
        // plain becomes 2, and the final append adds "b".
        std::size_t plain = 0;
        for (std::size_t at = 0; at < text.size();) {
            const auto byte = static_cast<unsigned char>(text[at]);
            const char* reference = isMarkupOrBlank(byte) ? referenceFor(byte, inAttribute, m_encodingNamed) : nullptr;
            const bool beyondAscii = byte >= 0x80 && !m_encodingNamed;
            if (!reference && !beyondAscii) {
                ++at;
                continue;
            }
            m_out.append(text.substr(plain, at - plain));
            std::size_t length = 1;
            if (reference) {
                m_out += reference;
            } else {
                // The whole UTF-8 sequence becomes one reference. Advancing by its length keeps
                // the continuation bytes from being taken for lead bytes of their own.
                std::uint32_t code = 0;
                length = decode(text, at, code);
                hexReference(code);
            }
            at += length;
            plain = at;
        }
        m_out.append(text.substr(plain));
    }

    // Whether the byte is one that may need a reference; most bytes of a document are not.
    static bool isMarkupOrBlank(unsigned char byte) { return byte <= '>' && kMarkupOrBlank[byte]; }

    static constexpr auto kMarkupOrBlank = [] {
        // Covers the bytes from 0 to '>', the highest of the listed characters. The comparison in
        // isMarkupOrBlank has to come before the lookup, as it keeps the index inside the table.
        std::array<bool, '>' + 1> table{};
        for (const char byte : {'<', '>', '&', '"', '\r', '\n', '\t'})
            table[static_cast<unsigned char>(byte)] = true;
        return table;
    }();

    static const char* referenceFor(unsigned char byte, bool inAttribute, bool encodingNamed)
    {
        switch (byte) {
        case '<':
            return "&lt;";
        case '>':
            return "&gt;";
        case '&':
            return "&amp;";
        case '\r':
            return inAttribute || encodingNamed ? "&#13;" : "&#xD;";
        case '"':
            return inAttribute ? "&quot;" : nullptr;
        case '\n':
            return inAttribute ? "&#10;" : nullptr;
        case '\t':
            return inAttribute ? "&#9;" : nullptr;
        default:
            return nullptr;
        }
    }

    // The screen let through well-formed UTF-8 only.
    static std::size_t decode(std::string_view text, std::size_t at, std::uint32_t& code)
    {
        // The lead byte must be 0x80 or above, and the continuation bytes are read without a
        // bounds check, so a complete sequence is required. For C3 A9 the length is 2, the mask
        // 0x7F >> 2 is 0x1F, the lead leaves 3, and (3 << 6) | 0x29 gives 0xE9.
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        code = lead & (0x7F >> length);
        for (std::size_t i = 1; i < length; ++i)
            code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
        return length;
    }

    void hexReference(std::uint32_t code)
    {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        // Eight digits hold any 32-bit value. They are collected lowest first and written in
        // reverse: 0xE9 stores '9' then 'E' and comes out as "&#xE9;". The do loop yields one
        // digit even for zero.
        char digits[8];
        std::size_t count = 0;
        do {
            digits[count++] = kDigits[code & 0xF];
            code >>= 4;
        } while (code);
        m_out += "&#x";
        while (count)
            m_out += digits[--count];
        m_out += ';';
    }

    std::string& m_out;
    const bool m_encodingNamed;
};

} // namespace

std::string indentedPugixmlText(const XmlPugixmlTree& tree)
{
    std::string out;
    // Indenting a document that came without it adds about a quarter.
    out.reserve(tree.textSize + tree.textSize / 2);
    Writer writer(tree, out);
    writer.declaration(tree);
    const Node* document = fieldsOf(tree.document.internal_object());
    // Comments and instructions beside the root element are top-level nodes too. Each node is
    // followed by a line end, so the text always ends with one.
    for (const Node* node = document->firstChild; node; node = node->nextSibling) {
        writer.subtree(node);
        out += '\n';
    }
    return out;
}

} // namespace platform
