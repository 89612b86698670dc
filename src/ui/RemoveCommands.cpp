#include "ui/RemoveCommands.h"

#include "app/AppController.h"
#include "app/ProjectRemoval.h"
#include "platform/text/Format.h"
#include "support/FWException.h"
#include "support/FWLog.h"
#include "ui/FWAlert.h"
#include "ui/FWOutlineView.h"

namespace reelkeep::ui {

RemoveCommands::RemoveCommands(AppController& controller, Window window)
    : m_controller(controller), m_window(std::move(window))
{
}

void RemoveCommands::processDeletedBackup(const QVariant& object)
{
    FWException::guard("-[AppController processDeletedBackup:]", [&] {
        if (!object.canConvert<VersionRecord>())
            return;
        const VersionRecord record = object.value<VersionRecord>();
        const int answer = FWAlert::alertSheetWithMessageText("Are you sure you wish to remove this version?",
                                                              {"Remove", "Cancel", "", true},
                                                              "The file will be moved to the Trash.", nullptr, true);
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
            "Are you sure you wish to remove this project and ALL of its backups?", {"Remove All", "Cancel", "", true},
            "The files will be moved to the Trash.", nullptr, true);
        if (answer != 1)
            return;
        if (removeProjectWithAllVersions(m_controller.backupRemover(), m_controller.watching(), folder)) {
            FWAlert::alertSheetWithMessageText(
                "Unable to delete project",
                platform::stringWithFormat("Please check permissions for the folder %@.", folder), m_window.mainWindow);
            return;
        }
        m_window.rebuildVersionList();
    });
}

} // namespace reelkeep::ui
