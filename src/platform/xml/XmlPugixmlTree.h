#pragma once

#include "platform/xml/XmlArena.h"

#include <pugixml.hpp>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace platform {

// An element's subtree digest as kept beside a pugixml tree. The element's value points at it, and
// reads there as empty text, which is what pugixml itself reads of an element's value: the lowest
// byte of the first lane, first in memory, is always clear.
struct PugixmlStoredDigest {
    std::uint64_t first = 0;
    std::uint64_t second = 0;
};
static_assert(std::endian::native == std::endian::little, "the first lane's lowest byte is the empty value");

// A document's tree as pugixml builds it in place in the document's own text, tidied to be the
// tree libxml2 builds of the same text with blank text dropped, and the subtree digests recorded
// beside its elements.
struct XmlPugixmlTree {
    // The tree's nodes, given back after the tree.
    XmlArena arena;
    pugi::xml_document document;
    std::deque<PugixmlStoredDigest> digests;
    // What the XML declaration and the document type said, for writing the document out again.
    std::string declaredEncoding;
    std::string declaredStandalone;
    std::string documentType;
    // The size of the text the tree was read from.
    std::size_t textSize = 0;
};

// The tree of text, a buffer of size bytes from pugixml's allocator that the tree then owns; none,
// with the buffer freed, when pugixml would not read it exactly as libxml2 does, or when the
// text is not well-formed: libxml2 is then the one to read it.
std::unique_ptr<XmlPugixmlTree> pugixmlTreeOf(char* text, std::size_t size);

} // namespace platform
