/*
 * Puts four settings panes in a stack and gives each a checkable toolbar button. Both the buttons
 * and the public toolbar methods end in showPane(), which switches the stack and checks the
 * matching button. That match is by position, so panes and toolbar actions must be added in step.
 * Closing the window runs the caller's hook, whether by Escape or by the window's own button.
 */
#include "ui/PreferencesWindow.h"

#include "ui/FilteringPane.h"
#include "ui/GeneralPane.h"
#include "ui/ManagementPane.h"
#include "ui/PerformancePane.h"
#include "ui/ReelkeepImages.h"
#include "ui/TabOrder.h"
#include "watch/LaunchdJobs.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QToolBar>

namespace reelkeep::ui {

// Qt::Window keeps it a separate window even when it has a parent. The panes are given the
// settings, and two callbacks hold jobs by reference, so both objects must outlive the window.
PreferencesWindow::PreferencesWindow(Settings& settings, LaunchdJobs& jobs, Hooks hooks, QWidget* parent)
    : QMainWindow(parent, Qt::Window), m_hooks(std::move(hooks))
{
    setWindowTitle(QStringLiteral("Preferences"));
    m_toolbar = addToolBar(QStringLiteral("Preferences"));
    m_toolbar->setObjectName(QStringLiteral("prefsToolbar"));
    m_toolbar->setMovable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolbar->setIconSize(QSize(32, 32));
    m_panes = new QStackedWidget(this);
    setCentralWidget(m_panes);

    m_general = new GeneralPane(
        settings, [&jobs] { jobs.toggleAutoBackup(); }, this);
    m_performance = new PerformancePane(
        settings, [&jobs] { jobs.prefsAutosaveChanged(); }, this);
    // Shown in this window, the Performance pane's Close button has nothing to close.
    connect(m_performance, &PerformancePane::closeRequested, this,
            [this] { m_performance->closeButton()->setVisible(false); });
    m_management = new ManagementPane(settings, this);
    // The hook is taken from the member, since the parameter was moved from in the initialiser
    // list.
    m_filtering = new FilteringPane(settings, m_hooks.prefsFilterChanged, this);

    addPane(QStringLiteral("General"), ReelkeepImages::generalPreferencesIcon(), m_general);
    addPane(QStringLiteral("Performance"), ReelkeepImages::imageNamed(QStringLiteral("fcp_xml")), m_performance);
    addPane(QStringLiteral("Management"), ReelkeepImages::managementPreferencesIcon(), m_management);
    addPane(QStringLiteral("Filtering"), style()->standardIcon(QStyle::SP_FileDialogContentsView), m_filtering);
    // The panes follow the toolbar in the order they were made.
    new TabOrder(*m_toolbar, [] { return std::vector<QWidget*>(); });
    resize(560, 420);
}

// Adds one page and one action per call. An extra action or separator in the toolbar would shift
// the positions showPane() relies on.
void PreferencesWindow::addPane(const QString& title, const QIcon& icon, QWidget* pane)
{
    static_cast<void>(m_panes->addWidget(pane));
    // The first call makes the group and later calls find it among the toolbar's children. A
    // QActionGroup is exclusive by default, so checking one button unchecks the last.
    auto* group = m_toolbar->findChild<QActionGroup*>();
    if (!group)
        group = new QActionGroup(m_toolbar);
    QAction* item = m_toolbar->addAction(icon, title, this, [this, pane] { showPane(pane); });
    item->setCheckable(true);
    group->addAction(item);
}

void PreferencesWindow::showPrefs()
{
    toolbarPrefsGeneral();
    // Brings the retention controls in line with the settings before the window appears, as it may
    // be shown again long after it was built.
    m_management->enableDisableManagementDialogControls();
    show();
    raise();
    activateWindow();
}

void PreferencesWindow::toolbarPrefsGeneral() { showPane(m_general); }
void PreferencesWindow::toolbarPrefsPerformance() { showPane(m_performance); }
void PreferencesWindow::toolbarPrefsManagement() { showPane(m_management); }
void PreferencesWindow::toolbarPrefsFiltering() { showPane(m_filtering); }

void PreferencesWindow::showPane(QWidget* pane)
{
    m_panes->setCurrentWidget(pane);
    // The toolbar shows which pane is up, whoever asked for it.
    m_toolbar->actions().at(m_panes->indexOf(pane))->setChecked(true);
}

QWidget* PreferencesWindow::shownPane() const { return m_panes->currentWidget(); }

void PreferencesWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape closes it as it closes a dialog.
    if (event->matches(QKeySequence::Cancel)) {
        // close() passes through closeEvent(), so the hook runs here as well.
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// The base class handles the event before the hook is told. The hook may be empty.
void PreferencesWindow::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    if (m_hooks.windowWillClose)
        m_hooks.windowWillClose();
}

} // namespace reelkeep::ui
