#pragma once

#include "platform/plist/PlistValue.h"

#include <optional>
#include <string>

namespace reelkeep {

// Where a project's versions live: the storage root + "/" + the project's file name, unless that
// folder holds another project of the same name (see VersionFolderRecord).

// `storagePath` of the settings, or the default when it is missing.
std::string storagePathFromSettings(const platform::PlistDictionary& settings);
std::string versionFolderForProject(const std::string& storageRoot, const std::string& projectPath);

// The name of the last ".xml" or ".fcp" entry of the folder in name order, which is the newest file
// of the newest version; none when the folder is missing or holds none.
std::optional<std::string> newestVersionFileName(const std::string& versionFolder);
// One above the newest version in the folder; 1 for a folder without versions.
int nextVersionNumber(const std::string& versionFolder);

} // namespace reelkeep
