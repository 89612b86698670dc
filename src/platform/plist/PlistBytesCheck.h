#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// Containers deeper than this are refused: parsing and converting recurse once per level, and
// no property list of the system comes near it.
inline constexpr std::size_t kMaxPlistDepth = 128;

// Whether bytes may be handed to the property-list parser: an XML encoding without NUL bytes and
// with arrays and dictionaries nested at most maxDepth deep, or a binary encoding whose offsets
// stay inside the bytes and whose containers nest at most maxDepth deep without a cycle.
bool isSafePropertyListBytes(std::string_view bytes, std::size_t maxDepth = kMaxPlistDepth);

} // namespace platform
