#pragma once

#include "foundation/VersionRecord.h"
#include "platform/plist/PlistValue.h"

#include <string>
#include <vector>

namespace reelkeep {

// What the version window lists for a project: one record per version, newest first. A version
// with XML is shown by its XML record; its project-file record only stands in when there is none.
struct VersionList {
    std::vector<VersionRecord> versions;
    bool hasVersionWithoutXML = false;
};

// names: the version folder's listing in version order; cache: its refreshed changelist cache.
VersionList versionListForFolder(const std::vector<std::string>& names, const platform::PlistDictionary& cache);

} // namespace reelkeep
