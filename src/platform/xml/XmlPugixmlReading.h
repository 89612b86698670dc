#pragma once

#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlPugixmlTree.h"

#include <memory>
#include <string_view>

namespace platform {

// Whether a parse with these options may be pugixml's: a read-only one that drops blank text and
// repairs nothing, unless libxml2 is asked for, here or by REELKEEP_XML_PARSER=libxml2.
bool pugixmlMayRead(const XmlParseOptions& options);

// pugixml's tree of the text, copied once into the tree; none when libxml2 is to read it.
std::unique_ptr<XmlPugixmlTree> pugixmlTreeOfText(std::string_view text);
// pugixml's tree of the rest of a regular file, read whole into the tree; none when libxml2 is to
// read it, with the descriptor back where it was.
std::unique_ptr<XmlPugixmlTree> pugixmlTreeOfFile(int fd);

} // namespace platform
