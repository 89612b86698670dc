/*
 * Checks that the field mirrors in the header agree with the pugixml library in use. A small
 * sample is parsed, and each node's raw fields are compared with what pugixml's own calls return
 * for it, down the whole tree. The answer is worked out on the first call and kept for the
 * process.
 */
#include "platform/xml/XmlPugixmlFields.h"

#include <cstring>

namespace platform {
namespace {

bool sameNode(const PugixmlNodeFields* fields, pugi::xml_node node)
{
    return fields == fieldsOf(node.internal_object());
}

// Compares links by address, where two nulls match, and strings by content, where a null field
// counts as empty; then recurses into the children.
bool fieldsMatch(pugi::xml_node node)
{
    const PugixmlNodeFields* fields = fieldsOf(node.internal_object());
    if (typeOf(fields) != node.type() || !sameNode(fields->parent, node.parent()) ||
        !sameNode(fields->firstChild, node.first_child()) || !sameNode(fields->nextSibling, node.next_sibling()) ||
        !sameNode(previousSibling(fields), node.previous_sibling()))
        return false;
    if (node.type() != pugi::node_document && std::strcmp(fields->name ? fields->name : "", node.name()) != 0)
        return false;
    if (node.type() != pugi::node_element && std::strcmp(fields->value ? fields->value : "", node.value()) != 0)
        return false;
    const PugixmlAttributeFields* attribute = fields->firstAttribute;
    for (pugi::xml_attribute expected : node.attributes()) {
        if (!attribute || std::strcmp(attribute->name, expected.name()) != 0 ||
            std::strcmp(attribute->value, expected.value()) != 0)
            return false;
        attribute = attribute->nextAttribute;
    }
    // A raw attribute left over means the raw list is longer than pugixml's.
    if (attribute)
        return false;
    for (pugi::xml_node child : node.children()) {
        if (!fieldsMatch(child))
            return false;
    }
    return true;
}

bool checkLayout()
{
    // Holds two attributes and, with the options below, elements, text, a comment, an instruction
    // and a CDATA section.
    static const char kSample[] = "<a x='1' y='2'><b>text</b><!--note--><?pi data?><![CDATA[c]]><e/></a>";
    pugi::xml_document document;
    const unsigned options = pugi::parse_default | pugi::parse_comments | pugi::parse_pi;
    if (!document.load_buffer(kSample, sizeof kSample - 1, options, pugi::encoding_utf8))
        return false;
    // fieldsMatch follows only nextAttribute, so the cyclic link is tested here: from x, the first
    // attribute, it must lead to y, the last.
    const PugixmlNodeFields* root = fieldsOf(document.document_element().internal_object());
    return fieldsMatch(document) && root->firstAttribute && root->firstAttribute->previousAttributeCyclic &&
           std::strcmp(root->firstAttribute->previousAttributeCyclic->name, "y") == 0;
}

} // namespace

bool pugixmlLayoutIsKnown()
{
    static const bool known = checkLayout();
    return known;
}

} // namespace platform
