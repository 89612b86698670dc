#pragma once

#include "platform/PlistValue.h"

#include <optional>
#include <string>

namespace reelkeep {

// Where a project's changelist cache lives and how it is read and written: one property list per
// version folder, "<folder name>.cache.plist" in Application Support's "Fernwick/Reelkeep/Caches".
class ChangelistCacheFile {
public:
    // The caches folder; none without a home folder.
    static std::optional<std::string> cachesFolder();
    // The cache file of the version folder at versionFolder.
    static std::optional<std::string> pathForProject(const std::string& versionFolder);
    // Creates the caches folder with its parents when it is missing; false with the reason.
    static bool createCachesFolder(std::string& error);

    // The cache dictionary; none when the file is missing or is not a dictionary.
    static std::optional<platform::PlistDictionary> read(const std::string& path);
    // Writes the XML encoding atomically; on failure logs why and returns false.
    static bool write(const std::string& path, const platform::PlistDictionary& cache);
};

} // namespace reelkeep
