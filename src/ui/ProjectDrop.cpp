/*
 * Reads a drag as local paths, judges whether the list may take them, and on release adds them to
 * the watch list and then rewrites the launchd jobs. The paths come from droppedPaths in both
 * steps. validateDrop only looks at the paths, while acceptDrop changes the list and sorts folders
 * from files again for itself.
 */
#include "ui/ProjectDrop.h"

#include "foundation/ProjectFileSearch.h"
#include "foundation/TildePath.h"
#include "support/FWException.h"
#include "watch/LaunchdJobs.h"
#include "watch/WatchList.h"

#include <QMimeData>
#include <QUrl>

#include <filesystem>

namespace reelkeep::ui {

namespace {
bool isFolder(const std::string& path)
{
    // The error_code overload reports a missing or unreadable path as no folder instead of
    // throwing.
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

bool isWatchableFile(const std::string& path) { return isProjectFile(path) || isExportFile(path); }
} // namespace

std::optional<std::vector<std::string>> droppedPaths(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return std::nullopt;
    std::vector<std::string> paths;
    for (const QUrl& url : data->urls()) {
        // A single remote URL refuses the whole drag, so a caller never gets a partial list.
        if (!url.isLocalFile())
            return std::nullopt;
        paths.push_back(url.toLocalFile().toStdString());
    }
    return paths;
}

bool validateDrop(const std::vector<std::string>& paths)
{
    bool accepted = false;
    FWException::guard("-[AppController tableView:validateDrop:proposedRow:proposedDropOperation:]", [&] {
        // Order decides: a folder ends the check at once, so a folder followed by an unsuitable
        // file passes, while the same two in reverse are refused.
        for (const std::string& path : paths) {
            if (isFolder(path)) {
                accepted = true;
                return;
            }
            if (!isWatchableFile(path))
                return;
        }
        accepted = !paths.empty();
    });
    return accepted;
}

bool acceptDrop(const std::vector<std::string>& paths, WatchList& watchList, LaunchdJobs& jobs)
{
    return FWException::guard("-[AppController tableView:acceptDrop:row:dropOperation:]", [&] {
        for (const std::string& path : paths) {
            WatchListSave save;
            if (isFolder(path))
                save = watchList.addFilesInDirectoryToList(path);
            else if (isWatchableFile(path))
                save = watchList.addFileToList(abbreviateWithTildeInPath(path));
            // The watch list has shown why it could not be saved; the jobs stay as they were.
            if (!save.saved)
                return;
        }
        // Reached only when no save failed, so both plists are written once, after the last path.
        jobs.generateLaunchdPlist();
        jobs.generateProjectWatcherPlist();
    });
}

} // namespace reelkeep::ui
