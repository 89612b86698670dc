#include "platform/xml/XmlEntityLimit.h"

#include <libxml/entities.h>
#include <libxml/tree.h>

#include <cstring>
#include <string>
#include <unordered_map>

namespace platform {
namespace {

// Deeper chains of entities are refused by the parser already; this keeps the walk bounded too.
constexpr int kMaxEntityNesting = 40;

bool declaresEntities(const xmlDoc* document)
{
    for (const xmlDtd* dtd : {document->intSubset, document->extSubset})
        if (dtd && dtd->entities)
            return true;
    return false;
}

// Sizes of expanded entities, saturating just above the limit.
class ExpansionMeter {
public:
    ExpansionMeter(xmlDoc* document, std::size_t limit) : m_document(document), m_limit(limit) {}

    std::size_t add(std::size_t a, std::size_t b) const { return a + b > m_limit ? m_limit + 1 : a + b; }

    std::size_t sizeOfReference(const xmlChar* name, int nesting)
    {
        xmlEntity* entity = xmlGetDocEntity(m_document, name);
        if (!entity || entity->etype == XML_INTERNAL_PREDEFINED_ENTITY)
            return 1;
        if (auto known = m_sizes.find(entity); known != m_sizes.end())
            return known->second;
        if (nesting > kMaxEntityNesting)
            return m_limit + 1;
        m_sizes[entity] = m_limit + 1; // a reference back to itself counts as too much
        const std::size_t size = sizeOfText(entity->content, nesting + 1);
        m_sizes[entity] = size;
        return size;
    }

private:
    // Replacement text with every "&name;" replaced by what it stands for.
    std::size_t sizeOfText(const xmlChar* content, int nesting)
    {
        if (!content)
            return 0;
        const char* text = reinterpret_cast<const char*>(content);
        std::size_t size = 0;
        for (const char* at = text; *at && size <= m_limit;) {
            const char* amp = std::strchr(at, '&');
            const char* semicolon = amp ? std::strchr(amp, ';') : nullptr;
            if (!amp || !semicolon) {
                size = add(size, std::strlen(at));
                break;
            }
            size = add(size, static_cast<std::size_t>(amp - at));
            if (amp[1] == '#') {
                size = add(size, 4); // a character reference is at most four bytes of UTF-8
            } else {
                const std::string name(amp + 1, semicolon);
                size = add(size, sizeOfReference(reinterpret_cast<const xmlChar*>(name.c_str()), nesting));
            }
            at = semicolon + 1;
        }
        return size;
    }

    xmlDoc* m_document;
    std::size_t m_limit;
    std::unordered_map<const xmlEntity*, std::size_t> m_sizes;
};

// The next node in document order without recursion; the walk of an attribute's text ends at
// the attribute.
const xmlNode* nextNode(const xmlNode* node)
{
    if (node->type != XML_ENTITY_REF_NODE && node->children)
        return node->children;
    while (node) {
        if (node->next)
            return node->next;
        node = node->parent;
        if (node && node->type == XML_ATTRIBUTE_NODE)
            return nullptr;
    }
    return nullptr;
}

} // namespace

bool entityExpansionWithinLimit(_xmlDoc* document, std::size_t limit)
{
    if (!document || !declaresEntities(document))
        return true;
    ExpansionMeter meter(document, limit);
    std::size_t total = 0;
    auto walk = [&](const xmlNode* first, auto&& visitAttributes) {
        for (const xmlNode* node = first; node && total <= limit; node = nextNode(node)) {
            if (node->type == XML_ENTITY_REF_NODE)
                total = meter.add(total, meter.sizeOfReference(node->name, 0));
            visitAttributes(node);
        }
    };
    walk(xmlDocGetRootElement(document), [&](const xmlNode* node) {
        if (node->type == XML_ELEMENT_NODE)
            for (const xmlAttr* attribute = node->properties; attribute; attribute = attribute->next)
                walk(attribute->children, [](const xmlNode*) {});
    });
    return total <= limit;
}

} // namespace platform
