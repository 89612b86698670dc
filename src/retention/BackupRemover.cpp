/*
 * Removes stored versions, either one file at a time or a project's whole folder, and keeps the
 * changelist cache in step. removeBackup edits the cache first, then has removeFile delete or
 * recycle the file, and ends by offering the parent folder to removeEmptyFolder. removeProject
 * works the other way round: the folder moves first and its cache file goes only after that
 * succeeded. No state is kept between calls.
 */
#include "retention/BackupRemover.h"

#include "foundation/FWLocalPaths.h"
#include "history/ChangelistCacheFile.h"
#include "history/ChangelistCacheRepair.h"
#include "platform/files/FileManager.h"
#include "platform/files/PathNames.h"
#include "platform/desktop/Trash.h"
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
        // A path that is gone, or cannot be examined, ends the call here, before the cache or the
        // folder is touched.
        if (!std::filesystem::exists(path, ignored))
            return;
        FWLog::appendLog("Removing backup %@", path);
        removeVersionFromCacheFile(path);
        removeFile(path, removeType);
        // "cut.xml" takes "cut.fcp" from the same folder with it. The test is case-sensitive, so
        // "cut.XML" goes alone.
        if (path.ends_with(".xml")) {
            // The copy is not looked for first: when it went already, its removal fails and is logged.
            const std::string projectCopy = platform::deletingPathExtension(path) + ".fcp";
            FWLog::appendLog("Removing %@", projectCopy);
            removeVersionFromCacheFile(projectCopy);
            removeFile(projectCopy, removeType);
        }
        removeEmptyFolder(platform::deletingLastPathComponent(path));
    });
}

bool BackupRemover::removeEmptyFolder(const std::string& folder)
{
    const auto items = platform::FileManager::readDirectory(folder);
    // A folder that cannot be listed is never taken for an empty one.
    if (!items)
        return false;
    // The size is tested before front() is called, because an empty list has no front. A lone ".x"
    // lets the folder go; ".x" and ".y" together keep it.
    if (items->size() > 1 || (items->size() == 1 && items->front().front() != '.'))
        return false;
    return bool(platform::FileManager::removeItem(folder));
}

std::optional<std::string> BackupRemover::removeProject(const std::string& versionFolder)
{
    // Named from the folder's resolved path: found before the folder moves.
    const auto cacheFile = ChangelistCacheFile::pathForProject(versionFolder);
    const auto trash = FWLocalPaths::trashDirectory();
    if (!trash)
        return "No Trash folder";
    // Returning here leaves the cache file in place, still matching the folder that did not move.
    if (const auto recycled = platform::recycleItem(versionFolder, *trash); !recycled)
        return recycled.failure().text();
    if (cacheFile)
        ChangelistCacheFile::remove(*cacheFile);
    return std::nullopt;
}

void BackupRemover::removeFile(const std::string& path, std::int64_t removeType)
{
    if (removeType == kDeleteFile) {
        if (const platform::Outcome removed = platform::FileManager::removeItem(path); !removed)
            FWLog::appendLog("Unable to remove file: %@", removed.failure().text());
        return;
    }
    const auto trash = FWLocalPaths::trashDirectory();
    // A failed move is only logged and the file stays: it is not deleted instead.
    if (!trash || !platform::recycleItem(path, *trash))
        FWLog::appendLog("Unable to move file to Trash");
}

} // namespace reelkeep
