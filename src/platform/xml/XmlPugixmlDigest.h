#pragma once

#include "platform/xml/XmlDigestBuilder.h"
#include "platform/xml/XmlNode.h"

#include <optional>

namespace platform {

struct XmlPugixmlTree;

// Subtree digests of a pugixml tree, with the values the same tree gets from libxml2: kept in the
// tree's digest store, each element pointing at its own from the field pugixml leaves unused.
void recordPugixmlDigests(XmlPugixmlTree& tree);
// The digest recorded for an element of a pugixml tree; none for any other node.
std::optional<RecordedDigest> recordedPugixmlDigest(XmlNode node);

} // namespace platform
