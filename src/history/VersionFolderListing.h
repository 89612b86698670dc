#pragma once

#include <string>
#include <vector>

namespace reelkeep {

// The names in a version folder, sorted case-insensitively: zero-padded numbers make that version
// order, with each version's ".fcp" before its ".xml". Empty when the folder cannot be read.
std::vector<std::string> versionFolderListing(const std::string& folder, bool dropHiddenNames);

bool caseInsensitiveLess(const std::string& left, const std::string& right);

} // namespace reelkeep
