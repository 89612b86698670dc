/*
 * Moves a single version or a whole project folder to the Trash after the user confirms, then has
 * the window rebuild its version list. Removing one version is handed to the controller's backup
 * remover. Removing a project is done here in steps: look up what depends on the folder, move it,
 * and only then delete its cache file, drop it from the watch list and regenerate the two plists.
 */
#include "ui/RemoveCommands.h"

#include "app/AppController.h"
#include "backup/VersionFolderRecord.h"
#include "foundation/FWLocalPaths.h"
#include "history/ChangelistCacheFile.h"
#include "platform/text/Format.h"
#include "platform/desktop/Trash.h"
#include "support/FWException.h"
#include "support/FWLog.h"
#include "ui/FWAlert.h"
#include "ui/FWOutlineView.h"

#include <filesystem>

namespace reelkeep::ui {

RemoveCommands::RemoveCommands(AppController& controller, Window window)
    : m_controller(controller), m_window(std::move(window))
{
}

void RemoveCommands::processDeletedBackup(const QVariant& object)
{
    FWException::guard("-[AppController processDeletedBackup:]", [&] {
        // A notification that carries no version record ends here, before the user is asked
        // anything.
        if (!object.canConvert<VersionRecord>())
            return;
        const VersionRecord record = object.value<VersionRecord>();
        const int answer = FWAlert::alertSheetWithMessageText("Are you sure you wish to remove this version?",
                                                              {"Remove", "Cancel", ""},
                                                              "The file will be moved to the Trash.", nullptr, true);
        // 1 stands for the first button, "Remove"; every other answer leaves the file alone.
        if (answer != 1)
            return;
        m_controller.backupRemover().removeBackup(record.file, 0);
        m_window.rebuildVersionList();
    });
}

void RemoveCommands::deleteAllBackups()
{
    FWException::guard("-[AppController deleteAllBackups:]", [&] {
        const std::string folder = m_window.chosenVersionFolder();
        if (folder.empty())
            return;
        const int answer = FWAlert::alertSheetWithMessageText(
            "Are you sure you wish to remove this project and ALL of its backups?", {"Remove All", "Cancel", ""},
            "The files will be moved to the Trash.", nullptr, true);
        if (answer != 1)
            return;
        // Named from the folder's resolved path: found before the folder moves.
        const auto cache = ChangelistCacheFile::pathForProject(folder);
        const auto trash = FWLocalPaths::trashDirectory();
        // Read while the folder is still in its place; the watch list needs it further down, after
        // the move.
        const std::optional<std::string> project = VersionFolderRecord::projectPathOf(folder);
        std::string error;
        // A failed move returns before the cache, the watch list or the plists are touched, so
        // they still match the folder that stayed behind.
        if (!trash || !platform::recycleItem(folder, *trash, &error)) {
            FWAlert::alertSheetWithMessageText(
                "Unable to delete project",
                platform::stringWithFormat("Please check permissions for the folder %@.", folder), m_window.mainWindow);
            return;
        }
        if (cache) {
            // With an error code the removal does not throw, so a cache file that cannot be
            // deleted does not stop the steps below.
            std::error_code ignored;
            std::filesystem::remove(*cache, ignored);
        }
        m_controller.watching().watchList().removeWatchFileForProjectName(
            std::filesystem::path(folder).filename().string(), project);
        // Both run after the entry has left the watch list, so that what they write no longer
        // counts the project.
        m_controller.watching().jobs().generateLaunchdPlist();
        m_controller.watching().jobs().generateProjectWatcherPlist();
        m_window.rebuildVersionList();
    });
}

} // namespace reelkeep::ui
