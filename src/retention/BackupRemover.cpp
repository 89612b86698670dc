#include "retention/BackupRemover.h"

#include "foundation/FWLocalPaths.h"
#include "history/ChangelistCacheFile.h"
#include "platform/files/FileManager.h"
#include "platform/files/PathNames.h"
#include "platform/desktop/Trash.h"
#include "retention/CacheRepair.h"
#include "support/FWException.h"
#include "support/FWLog.h"

#include <filesystem>

namespace reelkeep {

namespace {

constexpr std::int64_t kDeleteFile = 1;

} // namespace

void BackupRemover::removeBackup(const std::string& path, std::int64_t removeType)
{
    FWException::guard("-[AppController removeBackup:removeType:]", [&] {
        std::error_code ignored;
        if (!std::filesystem::exists(path, ignored))
            return;
        FWLog::appendLog("Removing backup %@", path);
        repairCacheForFile(path);
        removeFile(path, removeType);
        if (path.ends_with(".xml")) {
            // The copy is not looked for first: when it went already, its removal fails and is logged.
            const std::string projectCopy = platform::deletingPathExtension(path) + ".fcp";
            FWLog::appendLog("Removing %@", projectCopy);
            removeFile(projectCopy, removeType);
        }
        removeEmptyFolder(platform::deletingLastPathComponent(path));
    });
}

bool BackupRemover::removeEmptyFolder(const std::string& folder)
{
    std::string error;
    const std::vector<std::string> items = platform::FileManager::contentsOfDirectory(folder, &error);
    // A folder that cannot be listed is never taken for an empty one.
    if (!error.empty())
        return false;
    if (items.size() > 1 || (items.size() == 1 && items.front().front() != '.'))
        return false;
    return platform::FileManager::removeItem(folder);
}

void BackupRemover::repairCacheForFile(const std::string& path)
{
    const std::string versionFolder = platform::deletingLastPathComponent(path);
    const auto cacheFile = ChangelistCacheFile::pathForProject(versionFolder);
    if (!cacheFile)
        return;
    auto cache = ChangelistCacheFile::readForProject(versionFolder);
    if (!cache)
        return;
    if (removeRecordFromCache(*cache, platform::lastPathComponent(path)))
        ChangelistCacheFile::write(*cacheFile, *cache);
}

void BackupRemover::removeFile(const std::string& path, std::int64_t removeType)
{
    if (removeType == kDeleteFile) {
        std::string error;
        if (!platform::FileManager::removeItem(path, &error))
            FWLog::appendLog("Unable to remove file: %@", error);
        return;
    }
    const auto trash = FWLocalPaths::trashDirectory();
    if (!trash || !platform::recycleItem(path, *trash))
        FWLog::appendLog("Unable to move file to Trash");
}

} // namespace reelkeep
