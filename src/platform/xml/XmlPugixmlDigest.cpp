/*
 * Computes digests for the elements of a pugixml tree from their names, attributes, leaves and the
 * finished digests of their child elements. recordPugixmlDigests stores them in tree.digests and
 * points each finished element's value field at its entry; recordedPugixmlDigest later reads them
 * through that field. The digests therefore last no longer than the tree's storage, and a recorded
 * element's value must not be read as text.
 */
#include "platform/xml/XmlPugixmlDigest.h"

#include "platform/xml/XmlDigestBuilder.h"
#include "platform/xml/XmlPugixmlFields.h"
#include "platform/xml/XmlPugixmlTree.h"

#include <cstddef>
#include <tuple>
#include <vector>

namespace platform {
namespace {

using Node = PugixmlNodeFields;

// Every name is without a namespace, as libxml2 digests no namespace.
void addNoNamespace(DigestBuilder& digest) { digest.add(static_cast<const char*>(nullptr)); }

// Attributes go in as the tree lists them, so their order counts.
DigestBuilder startElement(const Node* element)
{
    DigestBuilder digest;
    digest.add(Part::Element);
    addNoNamespace(digest);
    digest.add(element->name);
    for (const PugixmlAttributeFields* attribute = element->firstAttribute; attribute;
         attribute = attribute->nextAttribute) {
        digest.add(Part::Attribute);
        addNoNamespace(digest);
        digest.add(attribute->name);
        // libxml2 keeps an attribute's value as one text child.
        digest.add(Part::Text);
        digest.add(attribute->value);
    }
    return digest;
}

void addLeaf(DigestBuilder& digest, const Node* node)
{
    switch (typeOf(node)) {
    case pugi::node_pcdata:
        digest.add(Part::Text);
        break;
    case pugi::node_cdata:
        digest.add(Part::CData);
        break;
    case pugi::node_comment:
        digest.add(Part::Comment);
        break;
    case pugi::node_pi:
        digest.add(Part::Instruction);
        digest.add(node->name);
        break;
    default:
        digest.add(Part::Other);
        digest.add(static_cast<std::uint64_t>(typeOf(node)));
        return;
    }
    digest.add(node->value);
}

// A text node's value is its text, not a digest, so the type is tested before the cast.
const PugixmlStoredDigest* digestOf(const Node* element)
{
    if (typeOf(element) != pugi::node_element || !element->value)
        return nullptr;
    return reinterpret_cast<const PugixmlStoredDigest*>(element->value);
}

} // namespace

// Depth first without recursion: an element's digest is finished once its last child is.
bool recordPugixmlDigests(XmlPugixmlTree& tree, bool (*admits)(const PugixmlNodeFields* element))
{
    tree.digests.clear();
    Node* root = fieldsOf(tree.document.document_element().internal_object());
    if (!root)
        return true;
    if (!admits(root))
        return false;
    struct Open {
        Node* element;
        DigestBuilder digest;
    };
    std::vector<Open> open{{root, startElement(root)}};
    Node* next = root->firstChild;
    // next is what remains to handle inside the innermost open element; none means that element is
    // complete.
    while (!open.empty()) {
        if (next && typeOf(next) == pugi::node_element) {
            if (!admits(next))
                return false;
            open.push_back({next, startElement(next)});
            next = next->firstChild;
            continue;
        }
        if (next) {
            addLeaf(open.back().digest, next);
            next = next->nextSibling;
            continue;
        }
        Open finished = open.back();
        open.pop_back();
        finished.digest.add(Part::End);
        finished.digest.finish();
        PugixmlStoredDigest& stored = tree.digests.emplace_back();
        std::tie(stored.first, stored.second) = finished.digest.recorded();
        // Entries must stay where they are as more are added, since elements keep pointing at
        // them. The cast back in digestOf also needs first to be the struct's first member.
        finished.element->value = reinterpret_cast<char*>(&stored.first);
        // The parent takes in the child's digest, not its content. With a holding b and text x, b
        // is stored first, then a, whose digest covers b's two halves and x.
        if (!open.empty()) {
            open.back().digest.add(Part::Child);
            open.back().digest.add(finished.digest.first());
            open.back().digest.add(finished.digest.second());
        }
        next = finished.element->nextSibling;
    }
    return true;
}

std::optional<RecordedDigest> recordedPugixmlDigest(XmlNode node)
{
    // An attribute's handle also carries its element, so without the first test it would answer
    // with the element's digest.
    if (node.pugixmlAttribute() || !node.pugixmlNode())
        return std::nullopt;
    const PugixmlStoredDigest* stored = digestOf(fieldsOf(node.pugixmlNode()));
    if (!stored)
        return std::nullopt;
    return RecordedDigest{stored->first, stored->second};
}

} // namespace platform
