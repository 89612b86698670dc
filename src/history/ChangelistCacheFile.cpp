#include "history/ChangelistCacheFile.h"

#include "foundation/FWLocalPaths.h"
#include "platform/FileManager.h"
#include "platform/Format.h"
#include "platform/PathNames.h"
#include "platform/PropertyList.h"
#include "support/FWLog.h"

namespace reelkeep {

std::optional<std::string> ChangelistCacheFile::cachesFolder()
{
    return appendingPathComponent(FWLocalPaths::appSupportDirectory(true), "Fernwick/Reelkeep/Caches");
}

std::optional<std::string> ChangelistCacheFile::pathForProject(const std::string& versionFolder)
{
    auto folder = cachesFolder();
    if (!folder)
        return std::nullopt;
    return *folder + platform::stringWithFormat("/%@.cache.plist", platform::lastPathComponent(versionFolder));
}

bool ChangelistCacheFile::createCachesFolder(std::string& error)
{
    auto folder = cachesFolder();
    if (!folder) {
        error = "No home folder for the caches folder";
        return false;
    }
    return platform::FileManager::createDirectory(*folder, &error);
}

std::optional<platform::PlistDictionary> ChangelistCacheFile::read(const std::string& path)
{
    return platform::PropertyList::readDictionaryFile(path);
}

bool ChangelistCacheFile::write(const std::string& path, const platform::PlistDictionary& cache)
{
    std::string error;
    if (platform::PropertyList::writeFile(path, platform::PlistValue(cache), &error))
        return true;
    FWLog::appendLog("Unable to write cache file %@: %@", path, error);
    return false;
}

} // namespace reelkeep
