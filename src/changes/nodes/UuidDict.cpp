/*
 * Groups UUIDs by type without duplicates, each list in order of first insertion; a new type
 * starts an empty list.
 */
#include "changes/nodes/UuidDict.h"

#include <algorithm>

namespace reelkeep {

UuidDictionary& uuidDict(UuidDictionary& dict, const std::string& uuid, const std::string& type)
{
    std::vector<std::string>& uuids = dict[type];
    if (std::find(uuids.begin(), uuids.end(), uuid) == uuids.end())
        uuids.push_back(uuid);
    return dict;
}

} // namespace reelkeep
