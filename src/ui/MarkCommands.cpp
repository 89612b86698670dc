/*
 * Adds the Keep Forever and Edit Note commands to a menu and stores their marks through
 * VersionMarks. Both commands get the version from selectedNumber(), do nothing without one, and
 * pass the result of the write to finish(), which reloads the versions.
 */
#include "ui/MarkCommands.h"

#include "history/VersionMarks.h"
#include "ui/FWAlert.h"

#include <QInputDialog>
#include <QMenu>

namespace reelkeep::ui {

// The note dialog's parent is read from m_window, not from the moved-from parameter, so m_window
// has to be declared before m_askNote.
MarkCommands::MarkCommands(Window window)
    : m_window(std::move(window)), m_askNote([parent = m_window.mainWindow](int number, const std::string& current) {
          bool accepted = false;
          const QString note = QInputDialog::getText(parent, QStringLiteral("Edit Note"),
                                                     QStringLiteral("Note on version %1:").arg(number),
                                                     QLineEdit::Normal, QString::fromStdString(current), &accepted);
          // Cancel gives no value, while OK on a blank field gives an empty note, which editNote()
          // still passes on to be stored.
          return accepted ? std::optional<std::string>(note.trimmed().toStdString()) : std::nullopt;
      })
{
}

void MarkCommands::addActionsTo(QMenu& menu)
{
    // The actions capture this object, so it must outlive the menu's use.
    m_keepAction = menu.addAction(QStringLiteral("Keep Forever"), [this] { toggleKeep(); });
    m_keepAction->setCheckable(true);
    menu.addAction(QStringLiteral("Edit Note..."), [this] { editNote(); });
    // The check mark follows the version the menu is opened on.
    QObject::connect(&menu, &QMenu::aboutToShow, m_keepAction, [this] {
        const std::optional<VersionRecord> record = m_window.selectedRecord();
        m_keepAction->setChecked(record &&
                                 VersionMarks::keptVersions(m_window.chosenVersionFolder()).contains(record->version));
    });
}

std::optional<int> MarkCommands::selectedNumber() const
{
    const std::optional<VersionRecord> record = m_window.selectedRecord();
    if (!record || record->version.empty())
        return std::nullopt;
    // Leading zeros are dropped: "0012" gives 12.
    return std::stoi(record->version);
}

void MarkCommands::toggleKeep()
{
    const std::optional<int> number = selectedNumber();
    if (!number)
        return;
    const std::string folder = m_window.chosenVersionFolder();
    // The state comes from the stored marks, not from the action, whose check mark Qt has already
    // flipped by the time the click is handled.
    const bool kept = VersionMarks::keptVersions(folder).contains(VersionMarks::versionKey(*number));
    finish(VersionMarks::setKept(folder, *number, !kept));
}

void MarkCommands::editNote()
{
    const std::optional<int> number = selectedNumber();
    if (!number)
        return;
    // Number and folder are both taken before the dialog opens, so the note goes to the version it
    // was opened for.
    const std::string folder = m_window.chosenVersionFolder();
    const std::optional<std::string> note = m_askNote(*number, VersionMarks::noteOf(folder, *number));
    if (note)
        finish(VersionMarks::setNote(folder, *number, *note));
}

void MarkCommands::finish(bool written)
{
    if (!written)
        FWAlert::alertSheetWithMessageText("The mark was not saved",
                                           "Reelkeep could not write the version marks file in the project's "
                                           "version folder. Check that the folder can be written to.",
                                           m_window.mainWindow);
    // Reloads after a failed write as well, so the list is refreshed in either case.
    m_window.reloadVersions();
}

} // namespace reelkeep::ui
