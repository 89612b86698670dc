#pragma once

#include "platform/codes/Failure.h"
#include "platform/plist/PlistValue.h"

#include <optional>
#include <string>

namespace reelkeep {

// Where a project's changelist cache lives and how it is read and written: one property list per
// version folder in Application Support's "Fernwick/Reelkeep/Caches", named after the folder and
// a digest of its whole path ("<folder name>.<digest>.cache.plist"), so that two version folders
// of one name (another storage root, or any folder shown by the history tool) never share a cache,
// and cut short where needed so that the name fits the file-name limit.
class ChangelistCacheFile {
public:
    // The caches folder; none without a home folder.
    static std::optional<std::string> cachesFolder();
    // The cache file of the version folder at versionFolder.
    static std::optional<std::string> pathForProject(const std::string& versionFolder);
    // Creates the caches folder with its parents when it is missing.
    static platform::Outcome createCachesFolder();

    // The cache dictionary of the version folder; none when there is none. A cache written before
    // under the folder's plain name ("<folder name>.cache.plist") is taken over once: its records of
    // this folder's files move to the new name, and the old file goes when nothing else was in it.
    static std::optional<platform::PlistDictionary> readForProject(const std::string& versionFolder);
    // The cache dictionary; none when the file is missing or is not a dictionary.
    static std::optional<platform::PlistDictionary> read(const std::string& path);
    // Writes the XML encoding atomically; on failure logs why and returns false.
    [[nodiscard]] static bool write(const std::string& path, const platform::PlistDictionary& cache);
    // Deletes the cache file, if there is one: a cache is never moved to the Trash.
    static void remove(const std::string& path);

    // Whether an entry of a cache is a version record rather than a stamp of the whole cache
    // (program version, comparison).
    static bool isVersionRecord(const platform::PlistValue& entry) { return entry.isDictionary(); }
};

} // namespace reelkeep
