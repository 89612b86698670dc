#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace reelkeep {

// Stores XMEML as Final Cut Pro returned it: repaired where the markup is broken, indented, in the
// encoding the document declares, written atomically. A file at the path is never written over. On
// failure the message is logged, any earlier file at the path is left as it was, and the result is
// false.
bool writeXMLExport(const std::vector<std::uint8_t>& data, const std::string& path);

} // namespace reelkeep
