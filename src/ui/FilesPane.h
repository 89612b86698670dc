#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>
#include <string>

class QFileSystemWatcher;
class QMenu;

namespace reelkeep {
class AppController;
class FWProject;
} // namespace reelkeep

namespace reelkeep::ui {

class FWImagePopupCell;
class FWTableView;
class ProjectListModel;

// The Files pane: the watch list as a table that takes dropped projects, with each project's
// sequence pop-up, its versions line and a snapshot button, and a context menu on the row under
// the pointer. It notices versions stored by the background passes while it is shown.
class FilesPane final : public QWidget {
    Q_OBJECT
public:
    using StorageRoot = std::function<std::string()>;

    FilesPane(AppController& controller, StorageRoot storageRoot, QWidget* parent = nullptr);

    void reloadProjectList();
    std::shared_ptr<FWProject> selectedProject() const;
    void revealMasterProjectInFinder();
    void launchSelectedFCPProject();
    void removeSelectedProjects();
    // The user picked an item of the project's pop-up.
    void changeSequence(const std::shared_ptr<FWProject>& project, int itemIndex);
    void takeSnapshotForProject(const std::shared_ptr<FWProject>& project);

    FWTableView* fileTableView() const { return m_fileTableView; }
    ProjectListModel* projectList() const { return m_projectList; }
    // The pane's controls as the keyboard goes through them.
    std::vector<QWidget*> controlsInReadingOrder() const;

signals:
    void sequenceDialogRequested(std::shared_ptr<reelkeep::FWProject> project);
    void importRequested();
    // A version folder (or the storage folder) changed on disk.
    void versionFoldersChanged();

private:
    void watchVersionFolders();

    AppController& m_controller;
    StorageRoot m_storageRoot;
    FWTableView* m_fileTableView = nullptr;
    ProjectListModel* m_projectList = nullptr;
    FWImagePopupCell* m_filenameCell = nullptr;
    QMenu* m_projectMenu = nullptr;
    QWidget* m_addButton = nullptr;
    QWidget* m_removeButton = nullptr;
    QFileSystemWatcher* m_versionWatcher = nullptr;
};

} // namespace reelkeep::ui
