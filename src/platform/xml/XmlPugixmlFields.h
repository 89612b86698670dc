#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <cstring>
#include <string_view>

namespace platform {

// pugixml keeps the layout of its nodes to itself and reaches every field through a call into the
// library. The tree's walks and the digests kept beside its elements read the fields directly
// through these mirrors of pugixml's own structures; pugixmlLayoutIsKnown() checks once that they
// match the library the process has loaded, and no pugixml tree is built when they do not.
struct PugixmlAttributeFields;

struct PugixmlNodeFields {
    std::uintptr_t header;
    char* name;
    // Unused by elements: a recorded subtree digest's address there.
    char* value;
    PugixmlNodeFields* parent;
    PugixmlNodeFields* firstChild;
    // The previous sibling; the first child's is the last child.
    PugixmlNodeFields* previousSiblingCyclic;
    PugixmlNodeFields* nextSibling;
    PugixmlAttributeFields* firstAttribute;
};

struct PugixmlAttributeFields {
    std::uintptr_t header;
    char* name;
    char* value;
    // The previous attribute; the first attribute's is the last one.
    PugixmlAttributeFields* previousAttributeCyclic;
    PugixmlAttributeFields* nextAttribute;
};

inline PugixmlNodeFields* fieldsOf(pugi::xml_node_struct* node) { return reinterpret_cast<PugixmlNodeFields*>(node); }

inline pugi::xml_node_struct* structOf(PugixmlNodeFields* node)
{
    return reinterpret_cast<pugi::xml_node_struct*>(node);
}

inline pugi::xml_node_type typeOf(const PugixmlNodeFields* node)
{
    constexpr std::uintptr_t kTypeMask = 15;
    return static_cast<pugi::xml_node_type>(node->header & kTypeMask);
}

inline bool isPugixmlText(const PugixmlNodeFields* node)
{
    return typeOf(node) == pugi::node_pcdata || typeOf(node) == pugi::node_cdata;
}

inline PugixmlNodeFields* previousSibling(const PugixmlNodeFields* node)
{
    return node->parent && node->parent->firstChild != node ? node->previousSiblingCyclic : nullptr;
}

// Whether a name or text is exactly name, read no further than the first difference.
inline bool textEquals(const char* text, std::string_view name)
{
    if (!text || name.empty())
        return text && *text == '\0' && name.empty();
    return text[0] == name[0] && std::strncmp(text, name.data(), name.size()) == 0 && text[name.size()] == '\0';
}

// Whether the mirrors match the loaded library's nodes; checked on a small tree once per process.
bool pugixmlLayoutIsKnown();

} // namespace platform
