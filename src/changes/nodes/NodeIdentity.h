#pragma once

#include "platform/xml/XmlNode.h"

#include <optional>
#include <string>
#include <vector>

namespace reelkeep {

// What an XMEML item is called and how it is identified. Names, ids and UUIDs are percent-decoded
// (PercentDecoding.h); each lookup reads only the node's own children or subtree.

// The item's own "name" child, else the first "name" below it, else its "id" attribute.
std::optional<std::string> nameForNode(platform::XmlNode node);
// The item's "id" attribute, else that of its first "file" child.
std::optional<std::string> idForNode(platform::XmlNode node);
// The item's own "uuid" child, else the first "uuid" below it.
std::optional<std::string> uuidForNode(platform::XmlNode node);
// The UUIDs the item had before ("itemhistory"), as stored and without empty ones.
std::vector<std::string> uuidHistoryForNode(platform::XmlNode node);
// The capitalised element name that says what kind of item the node is: Clip, Sequence, Bin ...
std::string typeOfNode(platform::XmlNode node);

} // namespace reelkeep
