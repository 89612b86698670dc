#pragma once

#include "foundation/VersionRecord.h"

#include <functional>
#include <optional>
#include <string>

class QAction;
class QMenu;
class QWidget;

namespace reelkeep::ui {

// "Keep Forever" and "Edit Note...": the user's own marks on the selected version, written to the
// version folder's marks file and shown in the list at once.
class MarkCommands {
public:
    struct Window {
        QWidget* mainWindow;
        std::function<std::optional<VersionRecord>()> selectedRecord;
        std::function<std::string()> chosenVersionFolder;
        // Lists the chosen project's versions again.
        std::function<void()> reloadVersions;
    };
    // The note the user typed, starting from the current one; none when the user cancels.
    // Replaceable so that tests need no input dialog.
    using NoteAsker = std::function<std::optional<std::string>(int number, const std::string& current)>;

    explicit MarkCommands(Window window);

    void addActionsTo(QMenu& menu);
    void toggleKeep();
    void editNote();
    void setNoteAsker(NoteAsker asker) { m_askNote = std::move(asker); }

private:
    std::optional<int> selectedNumber() const;
    void finish(bool written);

    Window m_window;
    NoteAsker m_askNote;
    QAction* m_keepAction = nullptr;
};

} // namespace reelkeep::ui
