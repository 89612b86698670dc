#pragma once

#include <QVariant>

#include <functional>
#include <string>

class QWidget;

namespace reelkeep {
class AppController;
}

namespace reelkeep::ui {

// The user's commands to remove the selected version or the chosen project with every version.
// Each asks first; what goes, goes to the Trash whatever the retention setting says.
class RemoveCommands {
public:
    struct Window {
        QWidget* mainWindow;
        // The version folder chosen in the Versions pane; empty without one.
        std::function<std::string()> chosenVersionFolder;
        // Fills the project chooser again and reloads the chosen project.
        std::function<void()> rebuildVersionList;
    };

    RemoveCommands(AppController& controller, Window window);

    // The notification's object is the version record to remove; without one nothing happens.
    void processDeletedBackup(const QVariant& object);
    void deleteAllBackups();

private:
    AppController& m_controller;
    Window m_window;
};

} // namespace reelkeep::ui
