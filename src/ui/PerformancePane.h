#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;

namespace reelkeep {
class Settings;
}

namespace reelkeep::ui {

// The Performance settings: when XML is stored beside a version, duplicate removal and autosave.
// Every change is stored at once. Shown as the first-start sheet with its Close button visible.
class PerformancePane final : public QWidget {
    Q_OBJECT
public:
    // autosaveChanged: the autosave job must be rewritten.
    PerformancePane(Settings& settings, std::function<void()> autosaveChanged, QWidget* parent = nullptr);

    // Shows the values of the settings.
    void load();
    QPushButton* closeButton() const { return m_closeButton; }

signals:
    void closeRequested();

private:
    Settings& m_settings;
    std::function<void()> m_autosaveChanged;
    QComboBox* m_xmlLimit = nullptr;
    QCheckBox* m_removeDuplicates = nullptr;
    QCheckBox* m_autosaveEnabled = nullptr;
    QSpinBox* m_autosaveInterval = nullptr;
    QPushButton* m_closeButton = nullptr;
};

} // namespace reelkeep::ui
