#pragma once

#include "platform/XmlDocument.h"
#include "platform/XmlNode.h"

#include <string>
#include <string_view>
#include <vector>

namespace reelkeep {

// The string values of every node the XPath selects from node (or from the whole document), in
// document order, duplicates and empty values kept. An XPath error selects nothing.
std::vector<std::string> stringValueArrayForXPath(std::string_view xpath, platform::XmlNode node);
std::vector<std::string> stringValueArrayForXPath(std::string_view xpath, const platform::XmlDocument& document);

} // namespace reelkeep
