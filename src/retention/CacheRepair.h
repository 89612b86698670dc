#pragma once

#include "platform/plist/PlistValue.h"

#include <string>

namespace reelkeep {

// Takes the record of a version file that is about to be removed out of its project's cache
// dictionary. When the record was an XML version's, the history stays readable: the next record
// becomes the base version when the first one goes, and otherwise inherits the removed record's
// change lines (not for the last two records, and not when they only said nothing changed).
// Returns false, leaving the cache as it was, when the file has no record.
bool removeRecordFromCache(platform::PlistDictionary& cache, const std::string& fileName);

} // namespace reelkeep
