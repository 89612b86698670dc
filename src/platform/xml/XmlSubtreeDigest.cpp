#include "platform/xml/XmlSubtreeDigest.h"

#include <libxml/tree.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace platform {
namespace {

// What each part of a subtree is, so that parts of different kinds never read alike.
enum class Part : std::uint64_t {
    Element = 1,
    Attribute,
    Text,
    CData,
    EntityReference,
    Comment,
    Instruction,
    Other,
    Child,
    End,
};

// Two independent 64-bit lanes. Each word is taken in with a cheap step that is a bijection of the
// lane, and a finished digest is mixed through whole, so that a parent takes in well-spread words.
class DigestBuilder {
public:
    void add(Part part) { add(static_cast<std::uint64_t>(part)); }

    // The bytes and their length, so that "ab" + "c" and "a" + "bc" differ.
    void add(const xmlChar* text)
    {
        const std::size_t length = text ? std::strlen(reinterpret_cast<const char*>(text)) : 0;
        std::size_t done = 0;
        for (; done + sizeof(std::uint64_t) <= length; done += sizeof(std::uint64_t)) {
            std::uint64_t word = 0;
            std::memcpy(&word, text + done, sizeof word);
            add(word);
        }
        if (done < length) {
            std::uint64_t word = 0;
            std::memcpy(&word, text + done, length - done);
            add(word);
        }
        add(static_cast<std::uint64_t>(length));
    }

    void add(std::uint64_t word)
    {
        m_first = (m_first ^ word) * 0x9e3779b97f4a7c15ULL;
        m_first ^= m_first >> 29;
        m_second = (m_second + word) * 0xc2b2ae3d27d4eb4fULL;
        m_second ^= m_second >> 32;
    }

    void finish()
    {
        m_first = mix(m_first, 0xbf58476d1ce4e5b9ULL, 0x94d049bb133111ebULL);
        m_second = mix(m_second, 0xff51afd7ed558ccdULL, 0xc4ceb9fe1a85ec53ULL);
    }

    std::uint64_t first() const { return m_first; }
    std::uint64_t second() const { return m_second; }

private:
    static std::uint64_t mix(std::uint64_t x, std::uint64_t m1, std::uint64_t m2)
    {
        x ^= x >> 30;
        x *= m1;
        x ^= x >> 27;
        x *= m2;
        x ^= x >> 31;
        return x;
    }

    std::uint64_t m_first = 0x243f6a8885a308d3ULL;
    std::uint64_t m_second = 0x13198a2e03707344ULL;
};

// The digest lives in the two pointers the library leaves to applications; the low bit of the
// second marks it as recorded.
constexpr std::uintptr_t kRecorded = 1;

void store(xmlNode* element, const DigestBuilder& digest)
{
    element->_private = reinterpret_cast<void*>(static_cast<std::uintptr_t>(digest.first()));
    element->psvi = reinterpret_cast<void*>(static_cast<std::uintptr_t>(digest.second()) | kRecorded);
}

bool isRecorded(const xmlNode* element) { return (reinterpret_cast<std::uintptr_t>(element->psvi) & kRecorded) != 0; }

void addNamespace(DigestBuilder& digest, const xmlNs* ns) { digest.add(ns ? ns->href : nullptr); }

// An entity reference reads as what the entity stands for in this document.
void addEntityReference(DigestBuilder& digest, xmlNode* reference)
{
    digest.add(Part::EntityReference);
    digest.add(reference->name);
    xmlChar* content = xmlNodeGetContent(reference);
    digest.add(content);
    xmlFree(content);
}

void addAttributes(DigestBuilder& digest, const xmlNode* element)
{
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
    xmlNode* root = document.rootElement().raw();
    if (!root)
        return;
    struct Open {
        xmlNode* element;
        DigestBuilder digest;
    };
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
        Open finished = open.back();
        open.pop_back();
        finished.digest.add(Part::End);
        finished.digest.finish();
        store(finished.element, finished.digest);
        if (!open.empty()) {
            open.back().digest.add(Part::Child);
            open.back().digest.add(finished.digest.first());
            open.back().digest.add(finished.digest.second());
        }
        next = finished.element->next;
    }
}

bool haveEqualSubtreeDigests(XmlNode first, XmlNode second)
{
    const xmlNode* a = first.raw();
    const xmlNode* b = second.raw();
    if (!a || !b || a->type != XML_ELEMENT_NODE || b->type != XML_ELEMENT_NODE || !isRecorded(a) || !isRecorded(b))
        return false;
    return a->_private == b->_private && a->psvi == b->psvi;
}

} // namespace platform
