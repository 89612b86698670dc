#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace reelkeep {
class Settings;
}

namespace reelkeep::ui {

// Where versions are stored, whether saves are backed up automatically, and the update check.
class GeneralPane final : public QWidget {
    Q_OBJECT
public:
    // autoBackupChanged: the watcher job must be written or removed.
    GeneralPane(Settings& settings, std::function<void()> autoBackupChanged, QWidget* parent = nullptr);

    // Opens the folder chooser as a sheet on the Preferences window.
    void prefsDirectoryBrowse();
    // With the OK code (1) the folder becomes the storage root; any other code changes nothing.
    void prefsBrowsePanelDidEnd(int returnCode, const QString& folder);

    QLineEdit* prefsStoragePath() const { return m_storagePath; }
    QPushButton* browseButton() const { return m_browse; }

private:
    Settings& m_settings;
    QLineEdit* m_storagePath = nullptr;
    QPushButton* m_browse = nullptr;
};

} // namespace reelkeep::ui
