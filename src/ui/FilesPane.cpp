/*
 * Shows the watched projects in a table and carries out what the user asks of them: open, reveal,
 * snapshot, pick a sequence, remove. Actions read the table's selection, find the project through
 * the list model and pass the work to the controller or a worker. Changes made here end in
 * reloadProjectList, and so does a change in a watched folder. The model reset that follows
 * reopens the row editors and sets the folder watches again.
 */
#include "ui/FilesPane.h"

#include "app/AppController.h"
#include "backup/VersionFolder.h"
#include "foundation/TildePath.h"
#include "platform/desktop/Workspace.h"
#include "ui/FWImagePopupCell.h"
#include "ui/FWTableView.h"
#include "ui/ProjectDrop.h"
#include "ui/ProjectListModel.h"
#include "ui/ProjectVersionSummary.h"
#include "ui/SnapshotButtonCell.h"
#include "ui/Workers.h"
#include "watch/FWProject.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <set>

namespace reelkeep::ui {

namespace {
constexpr const char* kFinalCutPro = "com.apple.FinalCutPro";
}

FilesPane::FilesPane(AppController& controller, StorageRoot storageRoot, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_storageRoot(std::move(storageRoot))
{
    m_versionWatcher = new QFileSystemWatcher(this);
    // A change on disk, such as a new version, refreshes the rows first, so listeners of
    // versionFoldersChanged find the list already reloaded.
    connect(m_versionWatcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        reloadProjectList();
        emit versionFoldersChanged();
    });
    m_projectList = new ProjectListModel(
        m_controller.watching().watchList(),
        [this](const FWProject& project) {
            // The storage root is asked for at each call rather than kept, so a root changed
            // meanwhile is used from the next summary on.
            return projectVersionSummary(versionFolderForProject(m_storageRoot(), project.projectPath()));
        },
        [this](const std::vector<std::string>& paths) {
            return acceptDrop(paths, m_controller.watching().watchList(), m_controller.watching().jobs());
        },
        this);
    connect(m_projectList, &ProjectListModel::snapshotRequested, this, &FilesPane::takeSnapshotForProject);

    m_fileTableView = new FWTableView(this);
    m_fileTableView->setObjectName(QStringLiteral("fileTableView"));
    m_fileTableView->setAccessibleName(QStringLiteral("Watched projects"));
    m_fileTableView->setAccessibleDescription(
        QStringLiteral("Projects backed up when they are saved; each row picks what is backed up."));
    m_fileTableView->setModel(m_projectList);
    // After the view's own reset handling, which closes every editor.
    connect(m_projectList, &QAbstractItemModel::modelReset, this, [this] {
        // Persistent editors belong to single indexes and are gone after a reset, so each row gets
        // its pop-up again. The watches follow the same signal because the set of projects may
        // have changed too.
        for (int row = 0; row < m_projectList->rowCount(); ++row)
            m_fileTableView->openPersistentEditor(m_projectList->index(row, ProjectListModel::FilenameColumn));
        watchVersionFolders();
    });
    // The cell looks its project up by row when it needs one, so it holds no project that a reload
    // could make stale.
    m_filenameCell = new FWImagePopupCell([this](int row) { return m_projectList->projectAt(row); }, m_fileTableView);
    connect(m_filenameCell, &FWImagePopupCell::sequenceItemPicked, this, &FilesPane::changeSequence);
    m_fileTableView->setItemDelegateForColumn(ProjectListModel::FilenameColumn, m_filenameCell);
    m_fileTableView->setItemDelegateForColumn(ProjectListModel::SnapshotColumn,
                                              new SnapshotButtonCell(m_fileTableView));
    m_fileTableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_fileTableView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // This stops clicks and keys from opening editors; the pop-ups are unaffected, since
    // openPersistentEditor opens them from code.
    m_fileTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_fileTableView->setShowGrid(false);
    m_fileTableView->setAlternatingRowColors(true);
    m_fileTableView->setIconSize(QSize(32, 32));
    m_fileTableView->horizontalHeader()->setVisible(false);
    m_fileTableView->verticalHeader()->setVisible(false);
    m_fileTableView->verticalHeader()->setDefaultSectionSize(50);
    // The two outer columns keep 48 and 116 pixels and the name column takes the rest: a viewport
    // 600 pixels wide leaves it 436.
    m_fileTableView->horizontalHeader()->setSectionResizeMode(ProjectListModel::IconColumn, QHeaderView::Fixed);
    m_fileTableView->horizontalHeader()->resizeSection(ProjectListModel::IconColumn, 48);
    m_fileTableView->horizontalHeader()->setSectionResizeMode(ProjectListModel::FilenameColumn, QHeaderView::Stretch);
    m_fileTableView->horizontalHeader()->setSectionResizeMode(ProjectListModel::SnapshotColumn, QHeaderView::Fixed);
    m_fileTableView->horizontalHeader()->resizeSection(ProjectListModel::SnapshotColumn, 116);
    m_fileTableView->setAcceptDrops(true);
    m_fileTableView->setDragDropMode(QAbstractItemView::DropOnly);
    m_fileTableView->setDropIndicatorShown(true);
    m_fileTableView->setMouseTracking(true);
    // A double click or Enter, as the desktop's item views have it.
    connect(m_fileTableView, &QAbstractItemView::activated, this, &FilesPane::launchSelectedFCPProject);

    m_projectMenu = new QMenu(this);
    m_projectMenu->addAction(QStringLiteral("Open in Final Cut Pro"), this, &FilesPane::launchSelectedFCPProject);
    m_projectMenu->addAction(QStringLiteral("Show in File Manager"), this, &FilesPane::revealMasterProjectInFinder);
    // The project is looked up when the entry is chosen, not when the menu is built. A right click
    // over empty space still shows the menu, so there may be none selected.
    m_projectMenu->addAction(QStringLiteral("Take Snapshot"), this, [this] {
        if (auto project = selectedProject())
            takeSnapshotForProject(project);
    });
    m_projectMenu->addAction(QStringLiteral("Choose Sequence..."), this, [this] {
        if (auto project = selectedProject(); project && !project->isExportFile())
            emit sequenceDialogRequested(project);
    });
    m_projectMenu->addSeparator();
    QAction* remove =
        m_projectMenu->addAction(QStringLiteral("Remove from List"), this, &FilesPane::removeSelectedProjects);
    remove->setShortcut(QKeySequence::Delete);
    // With this context the key works only while a widget holding the action has the focus. Adding
    // the action to the table makes the table such a widget; without that, Delete would do nothing
    // there.
    remove->setShortcutContext(Qt::WidgetShortcut);
    m_fileTableView->addAction(remove);
    m_fileTableView->setContextMenu(m_projectMenu);

    auto* hint =
        new QLabel(QStringLiteral("Drop Final Cut Pro projects, folders of projects or exported XMEML files here to "
                                  "watch them."),
                   this);
    hint->setForegroundRole(QPalette::PlaceholderText);
    // A narrow window wraps the hint rather than cutting it off.
    hint->setWordWrap(true);
    hint->setAccessibleName(hint->text());
    auto* add = new QPushButton(QStringLiteral("Add Project..."), this);
    add->setObjectName(QStringLiteral("addProjectButton"));
    add->setAccessibleDescription(QStringLiteral("Choose project files to watch"));
    connect(add, &QPushButton::clicked, this, &FilesPane::importRequested);
    auto* removeButton = new QPushButton(QStringLiteral("Remove"), this);
    removeButton->setObjectName(QStringLiteral("removeProjectButton"));
    removeButton->setAccessibleDescription(QStringLiteral("Stop watching the selected projects"));
    connect(removeButton, &QPushButton::clicked, this, &FilesPane::removeSelectedProjects);
    m_addButton = add;
    m_removeButton = removeButton;
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(hint, 1);
    buttons->addWidget(add);
    buttons->addWidget(removeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_fileTableView, 1);
    layout->addLayout(buttons);
}

// Matches the layout built in the constructor, the table above and the buttons from left to right;
// a control added there needs its place here as well.
std::vector<QWidget*> FilesPane::controlsInReadingOrder() const
{
    return {m_fileTableView, m_addButton, m_removeButton};
}

// With several rows selected only the first one reported counts, and with none the result is null,
// which callers must check.
std::shared_ptr<FWProject> FilesPane::selectedProject() const
{
    const QModelIndexList rows = m_fileTableView->selectionModel()->selectedRows();
    return rows.isEmpty() ? nullptr : m_projectList->projectAt(rows.first().row());
}

void FilesPane::revealMasterProjectInFinder()
{
    if (auto project = selectedProject())
        platform::Workspace::selectFile(expandTildeInPath(project->projectPath()));
}

// Opens the whole selection in one request. The paths are gathered here and copied into the job,
// so the job itself touches neither the table nor the model.
void FilesPane::launchSelectedFCPProject()
{
    std::vector<std::string> paths;
    for (const QModelIndex& row : m_fileTableView->selectionModel()->selectedRows())
        if (auto project = m_projectList->projectAt(row.row()))
            paths.push_back(expandTildeInPath(project->projectPath()));
    if (paths.empty())
        return;
    Workers::start([paths] { platform::Workspace::openFiles(paths, kFinalCutPro); });
}

void FilesPane::removeSelectedProjects()
{
    // The row numbers go over as one set, because removing one at a time would shift the later
    // ones: with rows 1 and 3 selected, taking out 1 first would turn 3 into 2.
    std::set<std::size_t> rows;
    for (const QModelIndex& row : m_fileTableView->selectionModel()->selectedRows())
        rows.insert(static_cast<std::size_t>(row.row()));
    m_controller.watching().commands().removeFile(rows);
    reloadProjectList();
}

void FilesPane::changeSequence(const std::shared_ptr<FWProject>& project, int itemIndex)
{
    // The index comes from a pop-up filled earlier, so it is checked against the menu as it is
    // now. The test for negative values comes first, since -1 cast to size_t would be a huge
    // number.
    const SequenceMenu menu = project->sequencePopup();
    if (itemIndex < 0 || static_cast<std::size_t>(itemIndex) >= menu.items().size())
        return;
    // This entry is a command, not a choice: it asks for the dialog and leaves the project and the
    // saved list as they were.
    if (menu.items()[static_cast<std::size_t>(itemIndex)].kind == SequenceMenuItem::Kind::ChooseSequence) {
        emit sequenceDialogRequested(project);
        return;
    }
    project->selectMenuItemAtIndex(static_cast<std::size_t>(itemIndex));
    // Saved before the reload, so the choice is stored by the time the rows are rebuilt.
    m_controller.watching().watchList().saveWatchList();
    reloadProjectList();
}

void FilesPane::takeSnapshotForProject(const std::shared_ptr<FWProject>& project)
{
    Snapshots& snapshots = m_controller.backup().snapshots();
    // The job holds its own shared pointer, so the project stays alive even if it is removed from
    // the list meanwhile. The snapshots object is captured by reference and must outlive the job.
    Workers::start([&snapshots, project] { snapshots.takeSnapshotForProject(*project); });
}

void FilesPane::reloadProjectList()
{
    // Read before the reload, because a model reset clears the selection. It is the position that
    // is restored, not the project: if row 2 of four was removed, row 2 now selects the project
    // that followed, while removing row 3 leaves nothing selected. Of a multiple selection only
    // the first row comes back.
    const QModelIndexList selected = m_fileTableView->selectionModel()->selectedRows();
    const int row = selected.isEmpty() ? -1 : selected.first().row();
    m_projectList->reload();
    if (row >= 0 && row < m_projectList->rowCount())
        m_fileTableView->selectRow(row);
}

void FilesPane::watchVersionFolders()
{
    // The old watches are dropped first so that folders of removed projects are no longer
    // followed. The check avoids calling removePaths with an empty list, which Qt warns about.
    if (!m_versionWatcher->directories().isEmpty())
        m_versionWatcher->removePaths(m_versionWatcher->directories());
    const std::string root = m_storageRoot();
    // Before the first version the storage folder may not exist: its nearest existing parent tells
    // when it appears.
    QString existing = QString::fromStdString(root);
    // Climbs one level at a time: for /a/b/c where only /a exists, it tries /a/b and stops at /a.
    // The second condition ends the loop at the top, whose parent path is itself.
    while (!QFileInfo(existing).isDir() && QFileInfo(existing).dir().path() != existing)
        existing = QFileInfo(existing).dir().path();
    QStringList folders{existing};
    for (int row = 0; row < m_projectList->rowCount(); ++row)
        folders.append(
            QString::fromStdString(versionFolderForProject(root, m_projectList->projectAt(row)->projectPath())));
    // Folders that do not exist yet cannot be watched and are skipped. When one appears directly
    // inside a watched folder, that folder's change signal leads to a reload, and this method then
    // adds it.
    for (const QString& folder : folders)
        if (QFileInfo(folder).isDir())
            m_versionWatcher->addPath(folder);
}

} // namespace reelkeep::ui
