/*
 * Puts a kept version back in its project's place, or saves its XML elsewhere when no project copy
 * of it exists on disk. restoreSelectedVersion turns the selection into a project path and a
 * version number, then branches to saveCopy or restore, which both ask before acting. The copy is
 * saved on the calling thread. The restore runs on a worker and hands its outcome to the main
 * thread, which reports a problem and reloads the versions if the window still exists.
 */
#include "ui/RestoreCommand.h"

#include "app/AppController.h"
#include "platform/files/PathNames.h"
#include "platform/text/Format.h"
#include "ui/FWAlert.h"
#include "ui/MainThread.h"
#include "ui/Workers.h"

#include <QFileDialog>
#include <QMenu>
#include <QPointer>

#include <filesystem>

namespace reelkeep::ui {

namespace {

constexpr const char* kCannotRestore = "The version cannot be restored";

// An empty version counts as 0, which restoreSelectedVersion takes as nothing to restore. Other
// text must begin with a number, as std::stoi throws without one.
int numberOf(const VersionRecord& record) { return record.version.empty() ? 0 : std::stoi(record.version); }

} // namespace

// Members are initialised in the order the header declares them, so m_window is filled before the
// lambda copies mainWindow from it. Reordering the fields would break that.
RestoreCommand::RestoreCommand(AppController& controller, Window window)
    : m_controller(controller), m_window(std::move(window)),
      m_restore(controller.backup().settingsFile(), controller.backup().versionStore(), controller.finalCutPro()),
      m_chooseSavePath([parent = m_window.mainWindow](const std::string& suggested) {
          // A suggested "Film.xml" opens as that name in the home folder. A cancelled dialog gives
          // an empty string, which saveCopy takes as a cancel.
          return QFileDialog::getSaveFileName(parent, QStringLiteral("Save a Copy As..."),
                                              QDir::home().filePath(QString::fromStdString(suggested)))
              .toStdString();
      })
{
}

void RestoreCommand::addActionTo(QMenu& menu, bool withShortcut)
{
    // The action holds a bare pointer to this object, which must therefore outlive the menu's
    // actions.
    QAction* action = menu.addAction(QStringLiteral("Restore This Version..."), [this] { restoreSelectedVersion(); });
    // Only one live action in a window should ask for the shortcut: Qt treats a key shared by two
    // as ambiguous and triggers neither.
    if (withShortcut)
        action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
}

std::optional<std::string> RestoreCommand::watchedProjectOfFolder(const std::string& versionFolder) const
{
    // Folder and project are matched by last path component alone, so a folder ending in "Film"
    // finds a project whose path ends in "Film". The first match in watch list order is returned.
    const std::string name = platform::lastPathComponent(versionFolder);
    for (const auto& project : m_controller.watching().watchList().fileArray())
        if (platform::lastPathComponent(project->projectPath()) == name)
            return project->projectPath();
    return std::nullopt;
}

void RestoreCommand::restoreSelectedVersion()
{
    const std::optional<VersionRecord> record = m_window.selectedRecord();
    if (!record || numberOf(*record) == 0)
        return;
    const std::optional<std::string> project = watchedProjectOfFolder(m_window.chosenVersionFolder());
    if (!project) {
        FWAlert::alertSheetWithMessageText(kCannotRestore,
                                           "Its project is no longer watched. Add the project again to restore it.",
                                           m_window.mainWindow);
        return;
    }
    const int number = numberOf(*record);
    // Decided before problemRestoring is asked, so that check only concerns versions that have a
    // project copy to put back.
    if (!std::filesystem::exists(m_restore.projectCopyOf(*project, number))) {
        saveCopy(*project, number);
        return;
    }
    if (const std::optional<std::string> problem = m_restore.problemRestoring(*project, number)) {
        FWAlert::alertSheetWithMessageText(kCannotRestore, *problem, m_window.mainWindow);
        return;
    }
    restore(*project, number);
}

void RestoreCommand::saveCopy(const std::string& projectPath, int number)
{
    const int answer = FWAlert::alertSheetWithMessageText(
        platform::stringWithFormat("Version %i has only its XML", number), {"Save a Copy As...", "Cancel", ""},
        "Only the XML of this version was kept, so it cannot take the project's place. You can save a copy of it "
        "and import it in Final Cut Pro.",
        m_window.mainWindow, true);
    if (answer != 1)
        return;
    const std::string destination = m_chooseSavePath(platform::lastPathComponent(m_restore.xmlOf(projectPath, number)));
    if (destination.empty())
        return;
    // A returned text is a problem to show; without one the copy was saved and nothing more is
    // said.
    if (const auto problem = m_restore.saveCopyOfVersion(projectPath, number, destination))
        FWAlert::alertSheetWithMessageText("The copy was not saved", *problem, m_window.mainWindow);
}

void RestoreCommand::restore(const std::string& projectPath, int number)
{
    const std::string name = platform::lastPathComponent(projectPath);
    const int answer = FWAlert::alertSheetWithMessageText(
        platform::stringWithFormat("Restore version %i of %@?", number, name), {"Restore", "Cancel", ""},
        platform::stringWithFormat("%@ as it is now is first kept as a new version, so you can go back to it by "
                                   "restoring that one. If Final Cut Pro has the project open, it closes it and "
                                   "opens the restored project.",
                                   name),
        m_window.mainWindow, true);
    if (answer != 1)
        return;
    // Becomes null when the window is destroyed. It is tested inside the main thread's callback,
    // because the window can vanish at any moment while the worker runs.
    QPointer<QWidget> window(m_window.mainWindow);
    // The worker keeps its own copies: the window may close before the restore ends.
    Workers::start([restore = m_restore, reload = m_window.reloadVersions, window, projectPath, number]() mutable {
        const VersionRestore::Outcome outcome = restore.restoreVersion(projectPath, number);
        // The callback owns copies of all it uses, so the worker need not wait for it to finish.
        performOnMainThread(
            [window, reload, outcome] {
                if (!window)
                    return;
                if (outcome.problem)
                    FWAlert::alertSheetWithMessageText(kCannotRestore, *outcome.problem, window);
                // Also reached after a failed restore, once its alert has been shown.
                reload();
            },
            false);
    });
}

} // namespace reelkeep::ui
