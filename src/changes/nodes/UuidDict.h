#pragma once

#include <map>
#include <string>
#include <vector>

namespace reelkeep {

// UUIDs grouped by the kind of item they belong to.
using UuidDictionary = std::map<std::string, std::vector<std::string>>;

// Appends uuid to the list under type unless the list already holds it; returns dict.
UuidDictionary& uuidDict(UuidDictionary& dict, const std::string& uuid, const std::string& type);

} // namespace reelkeep
