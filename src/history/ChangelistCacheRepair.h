#pragma once

#include "platform/plist/PlistValue.h"

#include <string>
#include <vector>

namespace reelkeep {

// Takes the record of a version file that is about to be removed out of its project's cache
// dictionary. When the record was an XML version's, the history stays right: the next XML version
// becomes the base version when the first one goes, and otherwise loses its record, so that the
// next refresh compares it with the version before the removed one. The stamps beside the records
// are neither records nor counted. Returns false, leaving the cache as it was, when the file has no
// record.
[[nodiscard]] bool removeRecordFromCache(platform::PlistDictionary& cache, const std::string& fileName);

// The same repair for every XML version of the cache that is no longer among the folder's names
// (removed outside the program); returns whether any was. An empty listing repairs nothing.
[[nodiscard]] bool forgetVersionsRemovedOutside(platform::PlistDictionary& cache,
                                                const std::vector<std::string>& names);

// Repairs the cache file of the version file's project for its removal; a project without a
// readable cache is left alone.
void removeVersionFromCacheFile(const std::string& versionFile);

} // namespace reelkeep
