#pragma once

#include "platform/xml/XmlDigestBuilder.h"
#include "platform/xml/XmlNode.h"

#include <optional>

namespace platform {

struct XmlPugixmlTree;
struct PugixmlNodeFields;

// Subtree digests of a pugixml tree, with the values the same tree gets from libxml2: kept in the
// tree's digest store, each element pointing at its own from the field pugixml leaves unused.
// The walk is also the tree's check, so that a tree as large as its file is walked once: false,
// and the walk stopped, at the first element that admits refuses.
bool recordPugixmlDigests(XmlPugixmlTree& tree, bool (*admits)(const PugixmlNodeFields* element));
// The digest recorded for an element of a pugixml tree; none for any other node.
std::optional<RecordedDigest> recordedPugixmlDigest(XmlNode node);

} // namespace platform
