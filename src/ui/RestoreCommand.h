#pragma once

#include "app/VersionRestore.h"
#include "foundation/VersionRecord.h"

#include <functional>
#include <optional>
#include <string>

class QMenu;
class QWidget;

namespace reelkeep {
class AppController;
}

namespace reelkeep::ui {

// "Restore This Version...": asks first, then puts the selected version back in its project's
// place on a worker. A version with only its XML is offered as "Save a Copy As..." instead.
class RestoreCommand {
public:
    struct Window {
        QWidget* mainWindow;
        std::function<std::optional<VersionRecord>()> selectedRecord;
        std::function<std::string()> chosenVersionFolder;
        // Lists the chosen project's versions again.
        std::function<void()> reloadVersions;
    };
    // Where a copy goes; empty when the user cancels. Replaceable so that tests need no file dialog.
    using SavePathChooser = std::function<std::string(const std::string& suggestedName)>;

    RestoreCommand(AppController& controller, Window window);

    // The entry for the window's menus and the version's context menu.
    void addActionTo(QMenu& menu, bool withShortcut);
    void restoreSelectedVersion();
    void setSavePathChooser(SavePathChooser chooser) { m_chooseSavePath = std::move(chooser); }

private:
    std::optional<std::string> watchedProjectOfFolder(const std::string& versionFolder) const;
    void saveCopy(const std::string& projectPath, int number);
    void restore(const std::string& projectPath, int number);

    AppController& m_controller;
    Window m_window;
    VersionRestore m_restore;
    SavePathChooser m_chooseSavePath;
};

} // namespace reelkeep::ui
