#pragma once

#include <string>

namespace reelkeep {

// Removes the last entry of the folder (name order, every entry) when its content is byte for byte
// that of the entry before it: a version that changed nothing is not kept twice. True when a file
// was removed.
bool removeLastDuplicateForProject(const std::string& versionFolder);

} // namespace reelkeep
