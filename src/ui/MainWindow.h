#pragma once

#include "foundation/VersionRecord.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QPrinter;
class QLabel;
class QLineEdit;
class QProgressBar;
class QStackedWidget;
class QToolBar;

namespace reelkeep {
class AppController;
class FWProject;
class Progress;
class StoredVersionXML;
} // namespace reelkeep

namespace reelkeep::ui {

class FilesPane;
class FWPrintViewController;
class FWTableView;
class PerformancePane;
class PreferencesWindow;
class ProgressSheet;
class ProjectListModel;
class RemoveCommands;
class MarkCommands;
class CompareCommand;
class RestoreCommand;
class SequenceDialog;
class VersionsPane;

// The main window: the Files pane (the watch list) and the Versions pane (a project's versions)
// switched from the toolbar, with the progress sheet and the sequence dialog as its sheets.
class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(AppController& controller, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The set-up once the interface is loaded; only the second call acts, as the controller and
    // the window each wake it once.
    void awakeFromNib();
    int awakeCount() const { return m_awakeCount; }

    void toolbarFiles();
    void toolbarVersions();
    void toolbarGenerateXML();
    // What Generate XML runs once the user agreed; without it the item is disabled.
    void setGenerateXMLAction(std::function<void()> action);
    // What Print runs; without it, or without versions, the command is disabled.
    void setPrintAction(std::function<void()> action);
    // Index among the toolbar's items of the first with the item's identifier, or -1.
    int indexOfToolbarItem(const QAction* item) const;
    void enableGenerateXMLButton();
    void disableGenerateXMLButton();

    void switchProject();
    // Fills the project chooser; shows the "No backups found" sheet when it stays empty.
    void populateVersionFiles();
    // Clears the search field and ends the search.
    void resetSearch();

    // XML for the version of the selected "XML copy ... not generated" line, on a worker.
    void generateFCPProjectXML();
    // XML for every version of the chosen project stored without it, on a worker.
    void generateXMLForAll();

    // The Print command: the chosen project's whole history through the print dialog.
    void print();
    // Prints on the printer as set up; with showPrintPanel the print dialog is shown first.
    bool printDocumentWithSettings(QPrinter& printer, bool showPrintPanel);
    // Picks up versions that a background pass stored meanwhile.
    void windowDidBecomeMain();
    void importFile();
    // With the OK code (1), adds the chosen project files and rewrites the jobs.
    void browsePanelDidEnd(int returnCode, const QStringList& files);
    // Closing the Preferences window reloads the chosen project under the changed settings.
    void windowWillClose(const QWidget* window);
    void setPreferencesWindow(QWidget* window) { m_preferencesWindow = window; }
    // Opens the Preferences window (made on first use) on its General pane.
    void showPrefs();
    PreferencesWindow* preferencesWindow() const;

    void showSequenceDialog(const std::shared_ptr<FWProject>& project);

    // What the core asks through the window bridge.
    void reloadProjectList();
    void setSpinnerRunning(bool running);
    void startSnapshotIndicator();
    void stopSnapshotIndicator();
    void updateVersionArray(const std::vector<VersionRecord>& versions);

    QToolBar* toolbar() const { return m_toolbar; }
    QAction* toolbarFileItem() const { return m_toolbarFileItem; }
    QAction* toolbarVersionItem() const { return m_toolbarVersionItem; }
    QAction* toolbarGenerateXMLItem() const { return m_toolbarGenerateXMLItem; }
    QAction* toolbarSearch() const { return m_toolbarSearch; }
    QAction* menuPrint() const { return m_menuPrint; }
    QAction* menuRemoveVersion() const { return m_menuRemoveVersion; }
    QAction* menuRemoveAllVersions() const { return m_menuRemoveAllVersions; }
    FilesPane* filesPane() const { return m_filesPane; }
    FWTableView* fileTableView() const;
    ProjectListModel* projectList() const;
    VersionsPane* versionsPane() const { return m_versionsPane; }
    ProgressSheet* progressSheet() const { return m_progressSheet; }
    SequenceDialog* sequenceDialog() const { return m_sequenceDialog; }
    PerformancePane* performanceSheet() const { return m_performancePane; }
    bool isShowingVersions() const;
    RemoveCommands& removeCommands() { return *m_removeCommands; }
    RestoreCommand& restoreCommand() { return *m_restoreCommand; }
    MarkCommands& markCommands() { return *m_markCommands; }
    CompareCommand& compareCommand() { return *m_compareCommand; }
    QLineEdit* toolbarSearchField() const { return m_toolbarSearchField; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildToolbar();
    void buildMenus();
    void showFirstRunSheet();
    // Fits the window in the screen it opens on, centred.
    void placeOnScreen();
    void startLaunchdWriters();
    std::string storageRoot() const;
    // The remove commands listen only while the Versions pane shows.
    void observeRemoveCommands(bool observe);
    void enableRemoveMenus(bool enabled);
    // Refreshes the version list of the folder when it is still the chosen project.
    void refreshVersionFolder(const std::string& folder);
    // Refreshes the folder's changelists on a worker; once that is done, again when the folder
    // changed meanwhile.
    void startChangelistRefresh(const std::string& folder);
    void printOperationDidRun(bool success);
    // Visible entries of the chosen project's version folder.
    int versionFolderItemCount() const;

    AppController& m_controller;
    int m_awakeCount = 0;
    int m_snapshotsRunning = 0;
    int m_loadedItemCount = -1;
    // The refresh of the listed project. One of a project no longer chosen is cancelled: ending after
    // the chosen project's, its list would replace that one.
    std::weak_ptr<Progress> m_listRefresh;
    std::string m_listRefreshFolder;
    std::function<void()> m_generateXML;
    std::function<void()> m_print;
    QPointer<QWidget> m_preferencesWindow;
    QPointer<FWPrintViewController> m_printViewController;
    std::unique_ptr<RemoveCommands> m_removeCommands;
    std::unique_ptr<RestoreCommand> m_restoreCommand;
    std::unique_ptr<MarkCommands> m_markCommands;
    std::unique_ptr<CompareCommand> m_compareCommand;
    std::unique_ptr<StoredVersionXML> m_storedVersionXML;

    QToolBar* m_toolbar = nullptr;
    QAction* m_toolbarFileItem = nullptr;
    QAction* m_toolbarVersionItem = nullptr;
    QAction* m_toolbarImportItem = nullptr;
    QAction* m_toolbarGenerateXMLItem = nullptr;
    QAction* m_toolbarSearch = nullptr;
    QLineEdit* m_toolbarSearchField = nullptr;
    QAction* m_menuPrint = nullptr;
    QAction* m_menuRemoveVersion = nullptr;
    QAction* m_menuRemoveAllVersions = nullptr;

    QStackedWidget* m_panes = nullptr;
    FilesPane* m_filesPane = nullptr;
    VersionsPane* m_versionsPane = nullptr;
    ProgressSheet* m_progressSheet = nullptr;
    SequenceDialog* m_sequenceDialog = nullptr;
    QDialog* m_performanceSheet = nullptr;
    PerformancePane* m_performancePane = nullptr;
    QProgressBar* m_activity = nullptr;
    QLabel* m_activityText = nullptr;
};

} // namespace reelkeep::ui
