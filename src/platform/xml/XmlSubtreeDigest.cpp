/*
 * Gives each element of a libxml2 tree a digest of its whole subtree, and compares two elements by
 * those digests alone. Recording walks the tree with a stack of open elements, each with its own
 * digest builder; when an element closes, its digest is stored in it and fed to its parent's
 * builder. Comparison only reads what was stored, so recording has to come first. Elements of
 * pugixml trees keep their digests elsewhere and are read through a separate function.
 */
#include "platform/xml/XmlSubtreeDigest.h"

#include "platform/xml/XmlDigestBuilder.h"
#include "platform/xml/XmlPugixmlDigest.h"
#include "platform/xml/XmlPugixmlTree.h"

#include <libxml/tree.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace platform {
namespace {

// The digest lives in the two pointers the library leaves to applications; the low bit of the
// second marks it as recorded.
constexpr std::uintptr_t kRecorded = 1;

// Overwrites both application pointers of the element. They hold plain numbers afterwards and must
// not be followed. The element counts as recorded only if the low bit of the second value is set.
void store(xmlNode* element, const DigestBuilder& digest)
{
    const RecordedDigest recorded = digest.recorded();
    element->_private = reinterpret_cast<void*>(static_cast<std::uintptr_t>(recorded.first));
    element->psvi = reinterpret_cast<void*>(static_cast<std::uintptr_t>(recorded.second));
}

bool isRecorded(const xmlNode* element) { return (reinterpret_cast<std::uintptr_t>(element->psvi) & kRecorded) != 0; }

std::optional<RecordedDigest> recordedDigest(XmlNode node)
{
    const xmlNode* element = node.raw();
    // The type is checked before the digest fields are read, because other libxml2 kinds, such as
    // documents, have a different layout behind the same pointer.
    if (!element || element->type != XML_ELEMENT_NODE || !isRecorded(element))
        return std::nullopt;
    return RecordedDigest{reinterpret_cast<std::uintptr_t>(element->_private),
                          reinterpret_cast<std::uintptr_t>(element->psvi)};
}

// The namespace counts by its URI, not its prefix: a:x and b:x digest alike when both prefixes are
// bound to the same URI. Having no namespace is added as null.
void addNamespace(DigestBuilder& digest, const xmlNs* ns) { digest.add(ns ? ns->href : nullptr); }

// An entity reference reads as what the entity stands for in this document.
void addEntityReference(DigestBuilder& digest, xmlNode* reference)
{
    digest.add(Part::EntityReference);
    digest.add(reference->name);
    // xmlNodeGetContent returns a newly allocated string, which has to be freed here once it has
    // been digested.
    xmlChar* content = xmlNodeGetContent(reference);
    digest.add(content);
    xmlFree(content);
}

void addAttributes(DigestBuilder& digest, const xmlNode* element)
{
    // Attributes are taken in the order of the list, so the same attributes in another order give
    // another digest. A value can be several nodes, with text on either side of an entity
    // reference, and each is added with its kind.
    for (xmlAttr* attribute = element->properties; attribute; attribute = attribute->next) {
        digest.add(Part::Attribute);
        addNamespace(digest, attribute->ns);
        digest.add(attribute->name);
        for (xmlNode* value = attribute->children; value; value = value->next) {
            if (value->type == XML_ENTITY_REF_NODE) {
                addEntityReference(digest, value);
            } else {
                digest.add(Part::Text);
                digest.add(value->content);
            }
        }
    }
}

// The digest is returned unfinished, ready to take the element's children.
DigestBuilder startElement(const xmlNode* element)
{
    DigestBuilder digest;
    digest.add(Part::Element);
    addNamespace(digest, element->ns);
    digest.add(element->name);
    addAttributes(digest, element);
    return digest;
}

// A node without children of its own: its kind, then its content.
void addLeaf(DigestBuilder& digest, xmlNode* node)
{
    switch (node->type) {
    case XML_ENTITY_REF_NODE:
        addEntityReference(digest, node);
        return;
    case XML_TEXT_NODE:
        digest.add(Part::Text);
        break;
    case XML_CDATA_SECTION_NODE:
        digest.add(Part::CData);
        break;
    case XML_COMMENT_NODE:
        digest.add(Part::Comment);
        break;
    case XML_PI_NODE:
        digest.add(Part::Instruction);
        digest.add(node->name);
        break;
    default:
        // Other kinds count by their type number only; their content is not digested.
        digest.add(Part::Other);
        digest.add(static_cast<std::uint64_t>(node->type));
        return;
    }
    digest.add(node->content);
}

} // namespace

// Depth first without recursion: an element's digest is finished once its last child is.
void recordSubtreeDigests(XmlDocument& document)
{
    // A pugixml tree, which never changes, has them from the walk that checked it.
    if (document.m_pugixml)
        return;
    xmlNode* root = document.rootElement().raw();
    if (!root)
        return;
    struct Open {
        xmlNode* element;
        DigestBuilder digest;
    };
    // The top of the stack is the element whose children are being read, and next is the child to
    // look at. A null next means that element has no more children and can be closed.
    std::vector<Open> open{{root, startElement(root)}};
    xmlNode* next = root->children;
    while (!open.empty()) {
        if (next && next->type == XML_ELEMENT_NODE) {
            open.push_back({next, startElement(next)});
            next = next->children;
            continue;
        }
        if (next) {
            addLeaf(open.back().digest, next);
            next = next->next;
            continue;
        }
        // Copied out first, because pop_back destroys the entry and the parent below still needs
        // its digest.
        Open finished = open.back();
        open.pop_back();
        finished.digest.add(Part::End);
        finished.digest.finish();
        store(finished.element, finished.digest);
        if (!open.empty()) {
            // The parent takes in the child's two finished lanes instead of its content. For
            // <a><b/>x</a>, b closes first, then a adds Child with b's lanes, Text with "x", and
            // End.
            open.back().digest.add(Part::Child);
            open.back().digest.add(finished.digest.first());
            open.back().digest.add(finished.digest.second());
        }
        // After the root closes the stack is empty and the loop ends, so nodes that follow the
        // root are not visited.
        next = finished.element->next;
    }
}

bool haveEqualSubtreeDigests(XmlNode first, XmlNode second)
{
    // Each side is looked up according to its own tree, so the two elements may come from
    // different parsers.
    const std::optional<RecordedDigest> a = first.pugixmlNode() ? recordedPugixmlDigest(first) : recordedDigest(first);
    const std::optional<RecordedDigest> b =
        second.pugixmlNode() ? recordedPugixmlDigest(second) : recordedDigest(second);
    // An element without a digest equals nothing, not even itself.
    return a && b && *a == *b;
}

} // namespace platform
