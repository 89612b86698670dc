/*
 * Joins the Files and Versions panes into one window and connects them to the toolbar, menus,
 * sheets and command objects. Choosing a project leads through switchProject() to
 * startChangelistRefresh(), which fills the change list on a worker. Workers post their results
 * back with performOnMainThread() and hold the window through a QPointer, since it may be gone by
 * then. The number of entries in the version folder, noted when a refresh starts, is how the
 * window later notices newly stored versions.
 */
#include "ui/MainWindow.h"

#include "app/AppController.h"
#include "app/StoredVersionXML.h"
#include "history/ChangelistPrintDocument.h"
#include "backup/VersionFolder.h"
#include "foundation/TildePath.h"
#include "platform/text/Format.h"
#include "platform/desktop/Workspace.h"
#include "support/FWException.h"
#include "support/FWLog.h"
#include "ui/FWAlert.h"
#include "ui/FWNotificationCenter.h"
#include "ui/FWOutlineView.h"
#include "ui/FWPrint.h"
#include "ui/FWPrintViewController.h"
#include "ui/FWPrintSources.h"
#include "ui/FWTableView.h"
#include "ui/FilesPane.h"
#include "ui/HelpMenu.h"
#include "ui/PerformancePane.h"
#include "ui/FilteringPane.h"
#include "ui/PreferencesWindow.h"
#include "ui/ProgressSheet.h"
#include "ui/FWOutlineView.h"
#include "ui/CompareCommand.h"
#include "ui/ComparisonPage.h"
#include "ui/MarkCommands.h"
#include "ui/RestoreCommand.h"
#include "ui/MainThread.h"
#include "ui/ProjectListModel.h"
#include "ui/RemoveCommands.h"
#include "ui/ReelkeepImages.h"
#include "ui/SequenceDialog.h"
#include "ui/SheetProgress.h"
#include "ui/TabOrder.h"
#include "ui/VersionPictures.h"
#include "ui/VersionsPane.h"
#include "ui/Workers.h"
#include "watch/FWProject.h"

#include <QActionGroup>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QProgressBar>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace reelkeep::ui {

namespace {
constexpr const char* kFinalCutPro = "com.apple.FinalCutPro";
// Files, Versions and Add Project take positions 0 to 2, so position 3 puts Generate XML just
// after them and before the spacer.
constexpr int kGenerateXMLIndex = 3;
} // namespace

// The order matters: the commands add their actions to the Versions pane's outline menu, so the
// pane comes first; buildMenus() uses the restore and compare commands, so they come before it;
// the XML and print actions come last because setting them touches items made by the two build
// functions.
MainWindow::MainWindow(AppController& controller, QWidget* parent) : QMainWindow(parent), m_controller(controller)
{
    setWindowTitle(QStringLiteral("Reelkeep"));
    setWindowIcon(ReelkeepImages::applicationIcon());
    resize(900, 600);
    setMinimumSize(640, 400);

    m_versionsPane = new VersionsPane(m_controller.settings(), this);
    connect(m_versionsPane, &VersionsPane::projectChosen, this, &MainWindow::switchProject);
    connect(m_versionsPane, &VersionsPane::generateXMLRequested, this, &MainWindow::generateFCPProjectXML);
    m_panes = new QStackedWidget(this);
    m_filesPane = new FilesPane(
        m_controller, [this] { return storageRoot(); }, this);
    connect(m_filesPane, &FilesPane::sequenceDialogRequested, this, &MainWindow::showSequenceDialog);
    connect(m_filesPane, &FilesPane::importRequested, this, &MainWindow::importFile);
    connect(m_filesPane, &FilesPane::versionFoldersChanged, this, &MainWindow::windowDidBecomeMain);
    m_panes->addWidget(m_filesPane);
    m_panes->addWidget(m_versionsPane);
    setCentralWidget(m_panes);

    m_activity = new QProgressBar(this);
    m_activity->setRange(0, 1);
    m_activity->setTextVisible(false);
    m_activity->setMaximumWidth(120);
    m_activity->setVisible(false);
    m_activity->setAccessibleName(QStringLiteral("Activity"));
    m_activityText = new QLabel(this);
    statusBar()->addPermanentWidget(m_activityText);
    statusBar()->addPermanentWidget(m_activity);

    // The title is asked for through a callback, so the sheet can name the project chosen at that
    // time rather than the one chosen at construction.
    m_progressSheet =
        new ProgressSheet(this, m_controller.lastDocument(), [this] { return m_versionsPane->chosenProjectTitle(); });
    m_sequenceDialog = new SequenceDialog(this, m_controller.watching().watchList(), [this] { reloadProjectList(); });
    // The watch list belongs to the controller and keeps this callback with a bare pointer to the
    // window, so the destructor has to clear it.
    m_controller.watching().watchList().setSequenceDialogOpener(
        [this](const std::shared_ptr<FWProject>& project) { showSequenceDialog(project); });

    // The second callback fills the project list before it switches, because removing versions can
    // change which folders there are to choose from.
    m_removeCommands = std::make_unique<RemoveCommands>(
        m_controller, RemoveCommands::Window{this, [this] { return m_versionsPane->chosenVersionFolder(); },
                                             [this] {
                                                 populateVersionFiles();
                                                 switchProject();
                                             }});
    m_restoreCommand = std::make_unique<RestoreCommand>(
        m_controller,
        RestoreCommand::Window{this, [this] { return m_versionsPane->versionOutlineView()->selectedRecord(); },
                               [this] { return m_versionsPane->chosenVersionFolder(); }, [this] { switchProject(); }});
    m_restoreCommand->addActionTo(*m_versionsPane->outlineMenu(), false);
    m_markCommands = std::make_unique<MarkCommands>(
        MarkCommands::Window{this, [this] { return m_versionsPane->versionOutlineView()->selectedRecord(); },
                             [this] { return m_versionsPane->chosenVersionFolder(); }, [this] { switchProject(); }});
    m_markCommands->addActionsTo(*m_versionsPane->outlineMenu());
    m_compareCommand = std::make_unique<CompareCommand>(CompareCommand::Window{
        this, m_versionsPane->versionOutlineView(), [this] { return m_versionsPane->chosenVersionFolder(); },
        [this] { return m_progressSheet->beginOperation(); },
        [this] { return m_controller.pairChangelist().workerSource(); }});
    m_compareCommand->addActionTo(*m_versionsPane->outlineMenu());
    m_storedVersionXML = std::make_unique<StoredVersionXML>(m_controller.window(), m_controller.watching().watchList(),
                                                            m_controller.backup().versionStore(),
                                                            m_controller.changelistCache(), m_controller.settings());

    buildToolbar();
    buildMenus();
    // The order is given as a callback that joins the Files pane's controls and then the Versions
    // pane's, so it is worked out anew at each call.
    new TabOrder(*m_toolbar, [this] {
        std::vector<QWidget*> controls = m_filesPane->controlsInReadingOrder();
        for (QWidget* control : m_versionsPane->controlsInReadingOrder())
            controls.push_back(control);
        return controls;
    });
    setGenerateXMLAction([this] { generateXMLForAll(); });
    setPrintAction([this] { print(); });
}

MainWindow::~MainWindow()
{
    // Both the notification centre and the watch list hold callbacks that use this window; they
    // are taken out here so that neither calls into a destroyed object.
    observeRemoveCommands(false);
    m_controller.watching().watchList().setSequenceDialogOpener(nullptr);
}

void MainWindow::buildToolbar()
{
    m_toolbar = addToolBar(QStringLiteral("Toolbar"));
    m_toolbar->setObjectName(QStringLiteral("toolbar"));
    m_toolbar->setMovable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolbar->setIconSize(QSize(32, 32));

    // An action group is exclusive by default: checking one pane's item unchecks the other, so the
    // code elsewhere only ever checks the item it wants.
    auto* panes = new QActionGroup(this);
    m_toolbarFileItem = m_toolbar->addAction(QStringLiteral("Files"), this, &MainWindow::toolbarFiles);
    m_toolbarFileItem->setObjectName(QStringLiteral("toolbarFileItem"));
    m_toolbarVersionItem = m_toolbar->addAction(QStringLiteral("Versions"), this, &MainWindow::toolbarVersions);
    m_toolbarVersionItem->setObjectName(QStringLiteral("toolbarVersionItem"));
    m_toolbarVersionItem->setIcon(ReelkeepImages::imageNamed(QStringLiteral("sequence")));
    for (QAction* item : {m_toolbarFileItem, m_toolbarVersionItem}) {
        item->setCheckable(true);
        panes->addAction(item);
    }
    m_toolbarImportItem = m_toolbar->addAction(style()->standardIcon(QStyle::SP_FileDialogNewFolder),
                                               QStringLiteral("Add Project"), this, &MainWindow::importFile);
    m_toolbarImportItem->setObjectName(QStringLiteral("toolbarImportItem"));

    // Made here but not placed on the toolbar; enableGenerateXMLButton() inserts it. It stays
    // disabled until setGenerateXMLAction() is given something to run.
    m_toolbarGenerateXMLItem = new QAction(QStringLiteral("Generate XML"), this);
    m_toolbarGenerateXMLItem->setObjectName(QStringLiteral("toolbarGenerateXMLItem"));
    m_toolbarGenerateXMLItem->setEnabled(false);
    connect(m_toolbarGenerateXMLItem, &QAction::triggered, this, &MainWindow::toolbarGenerateXML);

    // The expanding spacer pushes whatever is added after it, such as the search field, to the far
    // end of the toolbar.
    auto* spacer = new QWidget(m_toolbar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolbar->addWidget(spacer);

    m_toolbarSearchField = new QLineEdit(m_toolbar);
    m_toolbarSearchField->setObjectName(QStringLiteral("toolbarSearchField"));
    m_toolbarSearchField->setPlaceholderText(QStringLiteral("Search changes"));
    m_toolbarSearchField->setClearButtonEnabled(true);
    m_toolbarSearchField->setMinimumWidth(200);
    m_toolbarSearchField->setAccessibleName(QStringLiteral("Search changes"));
    m_toolbarSearchField->setAccessibleDescription(QStringLiteral("Shows only the versions and lines with this text"));
    connect(m_toolbarSearchField, &QLineEdit::textChanged, m_versionsPane, &VersionsPane::search);
    // The quick filters write the same settings that Preferences shows, so its boxes are read
    // again if that window exists.
    connect(m_versionsPane, &VersionsPane::filtersChanged, this, [this] {
        if (PreferencesWindow* preferences = preferencesWindow())
            preferences->filteringPane()->refresh(m_controller.settings());
    });
    // Wrapping the field in an action lets it be added and removed like other toolbar items while
    // the field lives on. It starts off the toolbar; toolbarVersions() adds it.
    auto* searchItem = new QWidgetAction(this);
    searchItem->setDefaultWidget(m_toolbarSearchField);
    m_toolbarSearch = searchItem;
    m_toolbarSearch->setObjectName(QStringLiteral("toolbarSearch"));
}

void MainWindow::buildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* add = file->addAction(QStringLiteral("&Add Project..."), this, &MainWindow::importFile);
    add->setShortcut(QKeySequence::Open);
    m_restoreCommand->addActionTo(*file, true);
    m_compareCommand->addActionTo(*file);
    file->addSeparator();
    // m_print is looked up when the item is triggered, so an action set or replaced after the
    // menus are built still takes effect.
    m_menuPrint = file->addAction(QStringLiteral("&Print..."), this, [this] {
        if (m_print)
            m_print();
    });
    m_menuPrint->setShortcut(QKeySequence::Print);
    m_menuPrint->setEnabled(false);
    file->addSeparator();
    QAction* preferences = file->addAction(QStringLiteral("P&references..."), this, &MainWindow::showPrefs);
    preferences->setShortcut(QKeySequence::Preferences);
    file->addSeparator();
    QAction* quit = file->addAction(QStringLiteral("&Quit"), this, &QWidget::close);
    quit->setShortcut(QKeySequence::Quit);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    // The item only posts a notification with a copy of the selected record;
    // processDeletedBackup() runs through the observer that observeRemoveCommands(true) registers.
    // With no selection nothing is posted.
    m_menuRemoveVersion = edit->addAction(QStringLiteral("&Remove Version..."), this, [this] {
        if (auto record = m_versionsPane->versionOutlineView()->selectedRecord())
            FWNotificationCenter::defaultCenter().postNotificationName(FWNotificationCenter::kDeleteBackup,
                                                                       QVariant::fromValue(*record));
    });
    m_menuRemoveVersion->setShortcut(QKeySequence::Delete);
    m_menuRemoveAllVersions = edit->addAction(QStringLiteral("Remove &All Versions..."), this, [] {
        FWNotificationCenter::defaultCenter().postNotificationName(FWNotificationCenter::kDeleteAllBackups);
    });
    m_menuRemoveAllVersions->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    // The window starts without the Versions pane in front, so both items begin disabled until
    // toolbarVersions() enables them.
    enableRemoveMenus(false);

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    QAction* files = view->addAction(QStringLiteral("&Files"), this, &MainWindow::toolbarFiles);
    files->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_1));
    QAction* versions = view->addAction(QStringLiteral("&Versions"), this, &MainWindow::toolbarVersions);
    versions->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_2));

    addHelpMenu(*menuBar(), m_controller, *this);
}

void MainWindow::enableRemoveMenus(bool enabled)
{
    // The Files pane's Delete removes a project from the list: the key is the Versions pane's only there.
    m_menuRemoveVersion->setEnabled(enabled);
    m_menuRemoveAllVersions->setEnabled(enabled);
}

// Only the call that brings the counter to 2 does the start-up; earlier and later calls return at
// once, so the jobs and the first-run sheet cannot be started twice this way.
void MainWindow::awakeFromNib()
{
    if (++m_awakeCount != 2)
        return;
    FWException::guard("-[AppController awakeFromNib]", [&] {
        if (m_controller.checkForDiskImage()) {
            // The installed copy runs now; this one, on the disk image, goes.
            QTimer::singleShot(0, this, &QWidget::close);
            return;
        }
        m_controller.support().startSoftwareUpdate();
        hide();
        m_toolbarFileItem->setIcon(ReelkeepImages::projectFileIcon());
        m_toolbarGenerateXMLItem->setIcon(ReelkeepImages::imageNamed(QStringLiteral("fcp_xml")));
        // The watch list is in the window before the jobs are written from it: written from an
        // empty list, the watcher would be removed.
        toolbarFiles();
        placeOnScreen();
        show();
        raise();
        activateWindow();
        const auto settings = m_controller.settings().dictionary();
        // A missing firstRun key counts as 1, so a fresh settings file brings up the welcome
        // sheet. If the settings cannot be read at all, the sheet is left out.
        if (settings && platform::integerForKey(*settings, "firstRun", 1) != 0) {
            showFirstRunSheet();
            // The sheet opens without blocking, so this is stored while it is still on screen: the
            // welcome is not repeated even if the program ends before the sheet is closed.
            m_controller.settings().setValue("firstRun", false);
        }
        startLaunchdWriters();
    });
}

void MainWindow::placeOnScreen()
{
    // At a large scale the designed size can be more than the screen holds.
    const QRect available = screen()->availableGeometry();
    // The size is cut to the available area, and the minimum size is cut the same way before it is
    // applied, so the minimum cannot push the result past the screen. For example, 900 by 600 on
    // an available 800 by 560 becomes 800 by 560.
    const QSize fitted = size().boundedTo(available.size()).expandedTo(minimumSize().boundedTo(available.size()));
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, fitted, available));
}

// The three tasks go to workers so that start-up does not wait for them, and nothing here orders
// them among themselves. They use the jobs and the XML helper through a reference and a plain
// pointer, so both objects must outlive the tasks.
void MainWindow::startLaunchdWriters()
{
    LaunchdJobs& jobs = m_controller.watching().jobs();
    Workers::start([&jobs] { jobs.generateLaunchdPlist(); });
    Workers::start([&jobs] { jobs.generateProjectWatcherPlist(); });
    Workers::start([xml = m_storedVersionXML.get()] { xml->checkForFCP7(); });
}

void MainWindow::showFirstRunSheet()
{
    m_performanceSheet = new QDialog(this);
    m_performanceSheet->setWindowTitle(QStringLiteral("Welcome to Reelkeep"));
    // Window modality together with open() ties the sheet to this window and returns at once; the
    // sheet closes through the pane's closeRequested signal.
    m_performanceSheet->setWindowModality(Qt::WindowModal);
    m_performancePane = new PerformancePane(
        m_controller.settings(), [this] { m_controller.watching().jobs().prefsAutosaveChanged(); }, m_performanceSheet);
    m_performancePane->closeButton()->setVisible(true);
    // The pane's text lines up with the welcome above it.
    if (QLayout* inner = m_performancePane->layout())
        inner->setContentsMargins(0, 0, 0, 0);
    connect(m_performancePane, &PerformancePane::closeRequested, m_performanceSheet, &QDialog::accept);
    // A first start says what the program is before it asks anything.
    auto* title = new QLabel(QStringLiteral("Welcome to Reelkeep"), m_performanceSheet);
    title->setObjectName(QStringLiteral("firstRunTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    // 1.3 times the normal size: a 10 point font gives a 13 point title.
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    title->setFont(bold);
    auto* about =
        new QLabel(QStringLiteral("Reelkeep keeps a numbered history of your video projects and tells you, in "
                                  "plain English, what changed between saved versions. Choose how it saves "
                                  "them; you can change this later in Preferences."),
                   m_performanceSheet);
    about->setObjectName(QStringLiteral("firstRunText"));
    about->setWordWrap(true);
    auto* layout = new QVBoxLayout(m_performanceSheet);
    layout->addWidget(title);
    layout->addWidget(about);
    layout->addWidget(m_performancePane);
    m_performanceSheet->resize(520, 320);
    m_performanceSheet->open();
}

// Shows the Files pane and withdraws what belongs to the Versions pane: the search field, Generate
// XML, printing and the two remove commands. The watch list is read again before the table is
// reloaded, so the table shows the current entries.
void MainWindow::toolbarFiles()
{
    FWLog::appendLog("Switching to project pane...");
    m_toolbarFileItem->setChecked(true);
    m_toolbar->removeAction(m_toolbarSearch);
    disableGenerateXMLButton();
    m_menuPrint->setEnabled(false);
    m_controller.watching().watchList().populateWatchFiles();
    reloadProjectList();
    m_panes->setCurrentWidget(m_filesPane);
    observeRemoveCommands(false);
    enableRemoveMenus(false);
}

// Shows the Versions pane. The project list is filled before switchProject(), which reads the
// chosen folder from it, and the remove commands are connected only after the pane is in front.
void MainWindow::toolbarVersions()
{
    FWLog::appendLog("Switching to versions pane...");
    m_toolbarVersionItem->setChecked(true);
    // The field is added only when it is absent, so choosing Versions again does not add it a
    // second time.
    if (indexOfToolbarItem(m_toolbarSearch) < 0) {
        m_toolbar->addAction(m_toolbarSearch);
        resetSearch();
    }
    populateVersionFiles();
    m_panes->setCurrentWidget(m_versionsPane);
    switchProject();
    observeRemoveCommands(true);
    enableRemoveMenus(true);
}

void MainWindow::populateVersionFiles()
{
    const auto settings = m_controller.settings().dictionary();
    // lastProject is the folder that switchProject() stored, so the pane can choose the same
    // project again. Unreadable settings or a missing key give an empty string.
    const std::string lastProject = settings ? platform::stringForKey(*settings, "lastProject", "") : std::string();
    FWLog::appendLog("Populating version files...");
    if (!m_versionsPane->populateVersionFiles(storageRoot(), lastProject))
        FWAlert::alertSheetWithMessageText("No backups found",
                                           "You must add a project to the file list and then save it within Final "
                                           "Cut Pro in order to receive version information.",
                                           this);
}

void MainWindow::resetSearch()
{
    // The blocker stops clear() from triggering a search of its own. The explicit call after it
    // runs exactly one empty search, even when the field was already empty and clear() would have
    // signalled nothing.
    const QSignalBlocker quiet(m_toolbarSearchField);
    m_toolbarSearchField->clear();
    m_versionsPane->search(QString());
}

// Registers the handlers for the two remove notifications, or takes them away. Existing observers
// are removed first in either case, so repeated calls with true never leave two handlers that
// would each process the same removal.
void MainWindow::observeRemoveCommands(bool observe)
{
    FWNotificationCenter& center = FWNotificationCenter::defaultCenter();
    center.removeObserver(this, FWNotificationCenter::kDeleteBackup);
    center.removeObserver(this, FWNotificationCenter::kDeleteAllBackups);
    if (!observe)
        return;
    center.addObserver(this, FWNotificationCenter::kDeleteBackup,
                       [this](const QVariant& record) { m_removeCommands->processDeletedBackup(record); });
    center.addObserver(this, FWNotificationCenter::kDeleteAllBackups,
                       [this](const QVariant&) { m_removeCommands->deleteAllBackups(); });
}

// Generates the XML for the one selected record that lacks it, then refreshes that record's
// folder. With no such record selected, no progress is begun.
void MainWindow::generateFCPProjectXML()
{
    const std::optional<VersionRecord> record = m_versionsPane->selectedMissingXMLRecord();
    if (!record)
        return;
    std::shared_ptr<Progress> progress = m_progressSheet->beginOperation();
    QPointer<MainWindow> window(this);
    // The record is copied and the progress shared, so the worker does not depend on the selection
    // staying as it is. The window pointer is tested only inside the posted call, on the main
    // thread, where widgets are destroyed.
    Workers::start([window, xml = m_storedVersionXML.get(), record = *record, progress] {
        const std::string folder = xml->generateFCPProjectXMLOnThread(record, *progress);
        performOnMainThread(
            [window, folder] {
                if (window)
                    window->refreshVersionFolder(folder);
            },
            false);
    });
}

void MainWindow::generateXMLForAll()
{
    std::shared_ptr<Progress> progress = m_progressSheet->beginOperation();
    QPointer<MainWindow> window(this);
    // versionArray() is read here, on the main thread, and captured by value, so the worker goes
    // through its own list while the pane may show another.
    Workers::start([window, xml = m_storedVersionXML.get(), versions = m_versionsPane->versionArray(), progress] {
        const std::optional<std::string> folder = xml->generateXMLForAll(versions, *progress);
        // Without a folder in the result there is nothing to refresh, so nothing is posted.
        if (folder)
            performOnMainThread(
                [window, folder = *folder] {
                    if (window)
                        window->refreshVersionFolder(folder);
                },
                false);
    });
}

void MainWindow::refreshVersionFolder(const std::string& folder)
{
    // The user may have chosen another project meanwhile: its list is not replaced.
    if (folder != m_versionsPane->chosenVersionFolder())
        return;
    startChangelistRefresh(folder);
}

// Fills the change list of one folder on a worker and remembers which folder and how many entries
// the run began with. Both windowDidBecomeMain() and the check at the end of the run compare
// against that count.
void MainWindow::startChangelistRefresh(const std::string& folder)
{
    // Counted before the worker starts, so a version stored during the run shows up as a
    // difference. If 12 entries were counted and 13 are there at the end, one more refresh
    // follows; if the count is unchanged, it stops there.
    const int itemCount = versionFolderItemCount();
    m_loadedItemCount = itemCount;
    // Only a refresh of another folder is cancelled; one already running for the same folder is
    // left to finish. The lock gives null once the earlier progress is gone, and the cast gives
    // null for a progress of another type, so neither case cancels anything.
    if (folder != m_listRefreshFolder)
        if (auto previous = std::dynamic_pointer_cast<SheetProgress>(m_listRefresh.lock()))
            previous->cancel();
    std::shared_ptr<Progress> progress = m_progressSheet->beginOperation();
    m_listRefresh = progress;
    m_listRefreshFolder = folder;
    ChangelistCache& cache = m_controller.changelistCache();
    QPointer<MainWindow> window(this);
    Workers::start([&cache, folder, progress, window, itemCount] {
        const bool populated = cache.populateChangeListForProject(folder, *progress).has_value();
        // The folder's changes are not acted on while a refresh runs, and a refresh started meanwhile
        // may end first: a version stored in the meantime (a save whose XML was still being written)
        // is listed by one more refresh now, not at the folder's next change. Posted after the
        // progress calls the refresh left queued, this also keeps their progress alive until they ran.
        performOnMainThread(
            [window, folder, itemCount, populated, progress] {
                // A refresh that returned no result is not repeated, so a failure cannot start an
                // endless round. refreshVersionFolder() then drops the request if another project
                // has been chosen meanwhile.
                if (populated && window && window->versionFolderItemCount() != itemCount)
                    window->refreshVersionFolder(folder);
            },
            false);
    });
}

void MainWindow::print()
{
    QPrinter printer;
    printDocumentWithSettings(printer, true);
}

// Builds the HTML for the versions now listed, with its pictures, and hands both to the shared
// print controller. The result is logged and returned; showPrintPanel decides only whether this
// window is passed as parent for the panel.
bool MainWindow::printDocumentWithSettings(QPrinter& printer, bool showPrintPanel)
{
    FWPrint& controller = FWPrint::sharedController();
    // Made on the first print and used again afterwards; it is hidden here before it is handed to
    // the controller.
    if (!m_printViewController)
        m_printViewController = new FWPrintViewController(this);
    m_printViewController->hide();
    controller.setPrintViewController(m_printViewController);
    const auto settings = m_controller.settings().dictionary().value_or(platform::PlistDictionary{});
    const std::optional<std::string> projectName = printedProjectName(settings);
    std::map<std::string, QImage> images;
    // Both the line icons and the version pictures put their images into the same map while the
    // sources are built. The map may therefore be moved to the controller only after this.
    const PrintSources sources{printedLineIcons(images), m_versionsPane->pictures()->picturesForPrinting(images),
                               printedDate};
    const std::string html = generateHTMLForPrinting(projectName, m_versionsPane->versionArray(), sources);
    controller.setImages(std::move(images));
    controller.setLeadingColumnWidth(printedIconColumnWidth());
    controller.setHTMLString(html);
    const bool success = controller.printHTML(printer, printJobTitle(projectName), showPrintPanel ? this : nullptr);
    printOperationDidRun(success);
    return success;
}

void MainWindow::printOperationDidRun(bool success)
{
    // The Versions item is checked again whether or not the job succeeded.
    m_toolbarVersionItem->setChecked(true);
    FWLog::appendLog(success ? "Print job completed successfully" : "Print job failed");
}

// An empty function switches the toolbar item off, so it can be pressed only when there is
// something to run.
void MainWindow::setGenerateXMLAction(std::function<void()> action)
{
    m_generateXML = std::move(action);
    m_toolbarGenerateXMLItem->setEnabled(static_cast<bool>(m_generateXML));
}

void MainWindow::setPrintAction(std::function<void()> action)
{
    m_print = std::move(action);
    // Printing needs both an action and at least one listed version. updateVersionArray() applies
    // the same rule whenever it replaces the list.
    m_menuPrint->setEnabled(m_print && !m_versionsPane->versionArray().empty());
}

// Asks before going on when Final Cut Pro is not running; any answer other than 1 ends here and
// generates nothing. When it is already running, no question is shown.
void MainWindow::toolbarGenerateXML()
{
    m_toolbarVersionItem->setChecked(true);
    if (!platform::Workspace::isApplicationRunning(kFinalCutPro)) {
        const int answer = FWAlert::alertSheetWithMessageText(
            "Final Cut Pro needs to be launched. Do you wish to continue?", {"Launch FCP", "Cancel", ""},
            "You must close any Final Cut Pro dialog boxes that pop up in order to generate XML information.", this,
            true);
        if (answer != 1)
            return;
    }
    if (m_generateXML)
        m_generateXML();
}

// Finds an item by its object name rather than its address, so each action looked up here needs a
// distinct name. The result is its position from the left, or -1 when it is not on the toolbar.
int MainWindow::indexOfToolbarItem(const QAction* item) const
{
    const QList<QAction*> items = m_toolbar->actions();
    for (qsizetype index = 0; index < items.size(); ++index)
        if (items[index]->objectName() == item->objectName())
            return static_cast<int>(index);
    return -1;
}

void MainWindow::enableGenerateXMLButton()
{
    if (indexOfToolbarItem(m_toolbarGenerateXMLItem) >= 0)
        return;
    const QList<QAction*> items = m_toolbar->actions();
    // insertAction() places the item before the given one; with a null action it appends. On a
    // toolbar holding Files, Versions, Add Project and the spacer, position 3 is the spacer, so
    // the button lands in front of it.
    m_toolbar->insertAction(items.size() > kGenerateXMLIndex ? items[kGenerateXMLIndex] : nullptr,
                            m_toolbarGenerateXMLItem);
}

void MainWindow::disableGenerateXMLButton()
{
    if (indexOfToolbarItem(m_toolbarGenerateXMLItem) >= 0)
        m_toolbar->removeAction(m_toolbarGenerateXMLItem);
}

// Makes the project chosen in the Versions pane the current one: it is remembered for the next
// start, the comparison page is left, and the search is cleared. With no project chosen,
// everything stays as it was.
void MainWindow::switchProject()
{
    FWException::guard("-[AppController switchProject:]", [&] {
        const std::string folder = m_versionsPane->chosenVersionFolder();
        if (folder.empty())
            return;
        m_controller.settings().setValue("lastProject", folder);
        m_compareCommand->page()->goBack();
        // The old rows go before the refresh starts, so they do not stand under the new project's
        // name while the worker runs.
        m_versionsPane->updateVersionArray({});
        resetSearch();
        startChangelistRefresh(folder);
    });
}

// Counts the files and folders at the top of the chosen version folder. This is only a cheap sign
// of change: an entry rewritten in place, or one removed while another is added, leaves the number
// the same. A folder that does not exist counts as 0.
int MainWindow::versionFolderItemCount() const
{
    const QDir folder(QString::fromStdString(m_versionsPane->chosenVersionFolder()));
    // Hidden entries (".DS_Store" and the like) are not versions.
    return static_cast<int>(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
}

// Looks for versions stored since the list was loaded, both when the window becomes active and
// when the Files pane reports a change on disk. It does nothing while the Files pane is in front,
// while an operation is still in progress, or when no project is chosen.
void MainWindow::windowDidBecomeMain()
{
    if (!isShowingVersions() || !m_progressSheet->progressCancelled() || m_versionsPane->chosenVersionFolder().empty())
        return;
    // With 12 entries noted at the last refresh and 13 now, the project is loaded again; with
    // equal counts the list, the search and the comparison page are left alone.
    if (versionFolderItemCount() != m_loadedItemCount)
        switchProject();
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // The event comes both when the window gains and when it loses activation; only gaining it
    // matters here.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        windowDidBecomeMain();
}

void MainWindow::importFile()
{
    FWException::guard("-[AppController importFile:]", [&] {
        // Projects live under the user's folders, not wherever the program was started from.
        auto* panel = new QFileDialog(this, QStringLiteral("Add Projects"), QDir::homePath());
        panel->setAttribute(Qt::WA_DeleteOnClose);
        panel->setFileMode(QFileDialog::ExistingFiles);
        panel->setOption(QFileDialog::ReadOnly);
        panel->setNameFilters({QStringLiteral("Final Cut Pro projects (*.fcp *.FCP *.motn)"),
                               QStringLiteral("XMEML exports (*.xml *.XML)"), QStringLiteral("All files (*)")});
        panel->setWindowModality(Qt::WindowModal);
        // The files are read from the panel inside the handler, while it still exists; it deletes
        // itself after closing.
        connect(panel, &QFileDialog::finished, this,
                [this, panel](int result) { browsePanelDidEnd(result, panel->selectedFiles()); });
        panel->open();
    });
}

// Adds the chosen files to the watch list, with home folder paths shortened to the tilde form.
// Cancelling changes nothing.
void MainWindow::browsePanelDidEnd(int returnCode, const QStringList& files)
{
    FWException::guard("-[AppController browsePanelDidEnd:returnCode:contextInfo:]", [&] {
        if (returnCode != QDialog::Accepted)
            return;
        WatchList& watchList = m_controller.watching().watchList();
        for (const QString& file : files) {
            // The watch list has shown why it could not be saved; the jobs stay as they were.
            if (!watchList.addFileToList(abbreviateWithTildeInPath(file.toStdString())).saved)
                return;
        }
        // Written once, after the last file, so that both jobs are made from the complete list.
        m_controller.watching().jobs().generateLaunchdPlist();
        m_controller.watching().jobs().generateProjectWatcherPlist();
        reloadProjectList();
    });
}

void MainWindow::windowWillClose(const QWidget* window)
{
    // Settings changed in Preferences, such as the storage folder, can affect the list, so closing
    // that window loads the chosen project again. The null test keeps a null argument from
    // matching when no Preferences window exists.
    if (window && window == m_preferencesWindow)
        switchProject();
}

void MainWindow::showPrefs()
{
    // Built on first use; later calls show the same window again for as long as it exists.
    if (!m_preferencesWindow) {
        auto* preferences = new PreferencesWindow(
            m_controller.settings(), m_controller.watching().jobs(),
            {.prefsFilterChanged = [this] { performOnMainThread([this] { m_versionsPane->reloadOutline(); }, false); },
             .windowWillClose = [this] { windowWillClose(m_preferencesWindow); }},
            this);
        setPreferencesWindow(preferences);
    }
    preferencesWindow()->showPrefs();
}

PreferencesWindow* MainWindow::preferencesWindow() const
{
    // Gives null when there is no window yet, when it has been destroyed, or when the stored
    // widget is of another class, so callers have to test the result.
    return qobject_cast<PreferencesWindow*>(m_preferencesWindow.data());
}

// Opens the sequence dialog for a project after checking that its file exists and that it has a
// row in the table. A null project is ignored.
void MainWindow::showSequenceDialog(const std::shared_ptr<FWProject>& project)
{
    if (!project)
        return;
    const int row = m_filesPane->projectList()->rowOfProject(*project);
    // The watch list keeps paths with a tilde, which the file system does not understand, so the
    // path is expanded for the test.
    if (!QFileInfo::exists(QString::fromStdString(expandTildeInPath(project->projectPath())))) {
        FWAlert::alertSheetWithMessageText(
            "Cannot find project",
            platform::stringWithFormat("The project file %@ cannot be found.", project->projectPath()), this);
        reloadProjectList();
        return;
    }
    // Row 0 is a valid row; only a negative value means that the table does not hold the project.
    if (row < 0) {
        FWAlert::alertSheetWithMessageText("Unable to select sequence", "Please report this error to Fernwick.", this);
        return;
    }
    // The row is selected first, so the table shows which project the dialog is about.
    m_filesPane->fileTableView()->selectRow(row);
    m_sequenceDialog->openForProject(project);
}

void MainWindow::reloadProjectList() { m_filesPane->reloadProjectList(); }

FWTableView* MainWindow::fileTableView() const { return m_filesPane->fileTableView(); }

ProjectListModel* MainWindow::projectList() const { return m_filesPane->projectList(); }

void MainWindow::setSpinnerRunning(bool running)
{
    // A progress bar whose minimum and maximum are both 0 shows a moving busy bar; the range 0 to
    // 1 turns that off.
    m_activity->setRange(0, running ? 0 : 1);
    // The bar stays visible while a snapshot is still counted, even when the caller passes false.
    m_activity->setVisible(running || m_snapshotsRunning > 0);
}

// Snapshots are counted because several may overlap. Two starts give 2; the first stop gives 1 and
// keeps the text, and the second gives 0 and clears it.
void MainWindow::startSnapshotIndicator()
{
    ++m_snapshotsRunning;
    m_activityText->setText(QStringLiteral("Taking snapshot..."));
    setSpinnerRunning(true);
}

void MainWindow::stopSnapshotIndicator()
{
    // Never below 0, so a stop without a matching start cannot cancel out a later snapshot's
    // start.
    m_snapshotsRunning = std::max(0, m_snapshotsRunning - 1);
    if (m_snapshotsRunning == 0)
        m_activityText->clear();
    setSpinnerRunning(false);
    // Each finished snapshot reloads the table, so its versions line can show the new version
    // without waiting for the others.
    reloadProjectList();
}

// Replaces the listed versions and keeps the Print item in step: an empty list or a missing print
// action disables it.
void MainWindow::updateVersionArray(const std::vector<VersionRecord>& versions)
{
    m_versionsPane->updateVersionArray(versions);
    m_menuPrint->setEnabled(m_print && !versions.empty());
}

bool MainWindow::isShowingVersions() const { return m_panes->currentWidget() == m_versionsPane; }

std::string MainWindow::storageRoot() const
{
    const auto settings = m_controller.settings().dictionary();
    // Unreadable settings are treated as an empty dictionary, so the path is then worked out as if
    // nothing had been set.
    return storagePathFromSettings(settings.value_or(platform::PlistDictionary{}));
}

} // namespace reelkeep::ui
