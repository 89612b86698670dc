#pragma once

#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"

#include <string>
#include <string_view>
#include <vector>

namespace reelkeep {

// The string values of every node the XPath selects from node (or from the whole document), in
// document order, duplicates and empty values kept. An XPath error selects nothing.
std::vector<std::string> stringValueArrayForXPath(std::string_view xpath, platform::XmlNode node);
std::vector<std::string> stringValueArrayForXPath(std::string_view xpath, const platform::XmlDocument& document);

// The values "//uuid" and "//@id" select in the document, in document order, gathered in one walk
// of the tree rather than two queries of it.
struct IdentityValues {
    std::vector<std::string> uuids;
    std::vector<std::string> ids;
};
IdentityValues uuidAndIDValues(const platform::XmlDocument& document);

// The values "//marker/name[1]" selects in the document, gathered in one walk of the tree rather than
// a query of it, in the order of their markers.
std::vector<std::string> markerNameValues(const platform::XmlDocument& document);

} // namespace reelkeep
