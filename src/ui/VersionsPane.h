#pragma once

#include "foundation/VersionRecord.h"

#include <QWidget>

#include <string>
#include <vector>

class QComboBox;
class QTreeWidget;

namespace reelkeep::ui {

// The Versions pane: the chooser of backed-up projects and the chosen project's versions, newest
// first, each with its change lines.
class VersionsPane final : public QWidget {
    Q_OBJECT
public:
    explicit VersionsPane(QWidget* parent = nullptr);

    // One item per version folder under the storage root that holds a version file; the folder of
    // lastProject is selected. False when there is none.
    bool populateVersionFiles(const std::string& storageRoot, const std::string& lastProject);
    // The chosen project's version folder; empty when none is chosen.
    std::string chosenVersionFolder() const;
    std::string chosenProjectTitle() const;
    void updateVersionArray(const std::vector<VersionRecord>& versions);
    const std::vector<VersionRecord>& versionArray() const { return m_versionArray; }

    QComboBox* versionFilePopup() const { return m_versionFilePopup; }
    QTreeWidget* versionOutlineView() const { return m_versionOutlineView; }

signals:
    void projectChosen();

private:
    std::vector<VersionRecord> m_versionArray;
    QComboBox* m_versionFilePopup = nullptr;
    QTreeWidget* m_versionOutlineView = nullptr;
};

} // namespace reelkeep::ui
