#pragma once

#include <QWidget>

#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;

namespace reelkeep {
class Settings;
}

namespace reelkeep::ui {

// The retention settings. The master switch enables or disables every other control and label at
// once; the other switches leave their own fields alone.
class ManagementPane final : public QWidget {
    Q_OBJECT
public:
    explicit ManagementPane(Settings& settings, QWidget* parent = nullptr);

    void enableDisableManagementDialogControls();

    QCheckBox* prefsManagementEnabled() const { return m_enabled; }
    // Every control and label that the master switch governs.
    const std::vector<QWidget*>& managedControls() const { return m_managed; }
    QButtonGroup* prefsManagementRemovalType() const { return m_removalType; }

private:
    QLabel* label(const QString& text);
    QSpinBox* numberField(int maximum, const QString& name);

    Settings& m_settings;
    QCheckBox* m_enabled = nullptr;
    QButtonGroup* m_removalType = nullptr;
    std::vector<QWidget*> m_managed;
    std::vector<QLabel*> m_labels;
};

} // namespace reelkeep::ui
