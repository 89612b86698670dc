#pragma once

#include <cstddef>

struct _xmlDoc;

namespace platform {

// Text that the entities a document declares for itself may add when its references are read.
// The parser keeps references unexpanded, but every read of a node's text expands them again, so
// nested entities in a small file could otherwise stand for gigabytes.
inline constexpr std::size_t kMaxEntityExpansionBytes = 1024 * 1024;

// Whether the text that all entity references in the document stand for, nested references
// expanded, stays within limit bytes. A document without declared entities always does.
bool entityExpansionWithinLimit(_xmlDoc* document, std::size_t limit = kMaxEntityExpansionBytes);

} // namespace platform
