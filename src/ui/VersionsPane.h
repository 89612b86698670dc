#pragma once

#include "foundation/VersionRecord.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QMenu;
class QTreeWidgetItem;

namespace reelkeep {
class Settings;
class VersionSearch;
} // namespace reelkeep

namespace reelkeep::ui {

class FWOutlineView;
class QuickFilterButton;
class VersionPictures;

// The Versions pane: the chooser of backed-up projects and the chosen project's versions, newest
// first, each with its change lines after the filters; while a search is active, only the versions
// and lines it found.
class VersionsPane final : public QWidget {
    Q_OBJECT
public:
    explicit VersionsPane(Settings& settings, QWidget* parent = nullptr);
    ~VersionsPane() override;

    // One item per version folder under the storage root that holds a version file; the folder of
    // lastProject is selected. False when there is none.
    bool populateVersionFiles(const std::string& storageRoot, const std::string& lastProject);
    // The chosen project's version folder; empty when none is chosen.
    std::string chosenVersionFolder() const;
    std::string chosenProjectTitle() const;

    void updateVersionArray(const std::vector<VersionRecord>& versions);
    // None ends the search.
    void updateVersionSearchArray(std::optional<std::vector<VersionRecord>> results);
    // The search field's action: an empty text ends the search, any other starts one on a worker.
    void search(const QString& text);
    // Shows the outline again under the filters as the settings now hold them.
    void reloadOutline();

    // Actions on the selected version; nothing on a change line or without a selection.
    void outlineViewDoubleClick();
    void revealInFinder();
    void sendToTextEdit();
    // The selected line's version when the line is "XML copy ... not generated"; none otherwise.
    std::optional<VersionRecord> selectedMissingXMLRecord() const;

    const std::vector<VersionRecord>& versionArray() const { return m_versionArray; }
    const std::optional<std::vector<VersionRecord>>& versionSearchArray() const { return m_versionSearchArray; }
    QComboBox* versionFilePopup() const { return m_versionFilePopup; }
    FWOutlineView* versionOutlineView() const { return m_versionOutlineView; }
    QMenu* outlineMenu() const { return m_outlineMenu; }
    QuickFilterButton* quickFilters() const { return m_quickFilters; }
    // The outline's empty state or hidden-line count; hidden when there is nothing to say.
    QLabel* statusLabel() const { return m_statusLabel; }
    VersionPictures* pictures() const { return m_pictures; }
    // The pane's controls as the keyboard goes through them; the pictures' disclosures follow the list.
    std::vector<QWidget*> controlsInReadingOrder() const;

signals:
    void projectChosen();
    // The Generate XML control of a line was pressed (the line is then selected).
    void generateXMLRequested();
    // A quick filter was switched; the settings hold it.
    void filtersChanged();

private:
    void addRecordRow(const VersionRecord& record);

    Settings& m_settings;
    std::vector<VersionRecord> m_versionArray;
    std::optional<std::vector<VersionRecord>> m_versionSearchArray;
    // Shared with the search workers, which may outlive a search they were started for.
    std::shared_ptr<VersionSearch> m_search;
    QString m_searchText;
    QComboBox* m_versionFilePopup = nullptr;
    FWOutlineView* m_versionOutlineView = nullptr;
    QMenu* m_outlineMenu = nullptr;
    QuickFilterButton* m_quickFilters = nullptr;
    QLabel* m_statusLabel = nullptr;
    VersionPictures* m_pictures = nullptr;
};

} // namespace reelkeep::ui
