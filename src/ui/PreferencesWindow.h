#pragma once

#include <QMainWindow>

#include <functional>

class QAction;
class QStackedWidget;
class QToolBar;

namespace reelkeep {
class LaunchdJobs;
class Settings;
} // namespace reelkeep

namespace reelkeep::ui {

class FilteringPane;
class GeneralPane;
class ManagementPane;
class PerformancePane;

// The Preferences window: General, Performance, Management and Filtering, one pane at a time,
// each control stored as it changes.
class PreferencesWindow final : public QMainWindow {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void()> prefsFilterChanged;
        // The window was closed: settings may have changed what the version list shows.
        std::function<void()> windowWillClose;
    };

    PreferencesWindow(Settings& settings, LaunchdJobs& jobs, Hooks hooks, QWidget* parent = nullptr);

    // Always opens on the General pane, with the retention controls enabled as the master switch says.
    void showPrefs();
    void toolbarPrefsGeneral();
    void toolbarPrefsPerformance();
    void toolbarPrefsManagement();
    void toolbarPrefsFiltering();

    QToolBar* prefsToolbar() const { return m_toolbar; }
    QWidget* shownPane() const;
    GeneralPane* generalPane() const { return m_general; }
    PerformancePane* performancePane() const { return m_performance; }
    ManagementPane* managementPane() const { return m_management; }
    FilteringPane* filteringPane() const { return m_filtering; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void addPane(const QString& title, const QIcon& icon, QWidget* pane);
    void showPane(QWidget* pane);

    Hooks m_hooks;
    QToolBar* m_toolbar = nullptr;
    QStackedWidget* m_panes = nullptr;
    GeneralPane* m_general = nullptr;
    PerformancePane* m_performance = nullptr;
    ManagementPane* m_management = nullptr;
    FilteringPane* m_filtering = nullptr;
};

} // namespace reelkeep::ui
