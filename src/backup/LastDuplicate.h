#pragma once

#include <string>

namespace reelkeep {

// Removes the last entry of the folder (name order, every entry) when its content is byte for byte
// that of the entry before it and both are of one kind (extension, in any case): a version that
// changed nothing is not kept twice. Only like is compared with like because a project file here is
// XMEML too, and an export identical to its own project copy is no duplicate. True when a file was
// removed.
bool removeLastDuplicateForProject(const std::string& versionFolder);

} // namespace reelkeep
