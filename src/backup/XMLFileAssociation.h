#pragma once

#include <string>

namespace reelkeep {

// Marks a file as XML belonging to Final Cut Pro: HFS type 'XML ' and creator 'KeyG', the other
// Finder information kept. A file system without extended attributes simply keeps no codes.
void setXMLFileAssociation(const std::string& path);

} // namespace reelkeep
