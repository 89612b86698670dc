#pragma once

#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"

namespace platform {

// A 128-bit digest of every element's subtree (its name, attributes, text, comments and child
// elements, in order), kept in the element itself, so that two subtrees of different documents can
// be told the same without walking them and without memory beside the tree.
//
// Recorded once a tree is complete; a tree changed afterwards must have them recorded again.
void recordSubtreeDigests(XmlDocument& document);

// True when both elements carry digests and they are equal: the subtrees are then the same, short
// of two different subtrees sharing a 128-bit digest. False when either carries none.
bool haveEqualSubtreeDigests(XmlNode first, XmlNode second);

} // namespace platform
