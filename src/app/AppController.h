#pragma once

#include "app/ApplicationInstaller.h"
#include "app/SupportActions.h"
#include "foundation/ControllerState.h"
#include "foundation/Settings.h"
#include "support/LoggingWindowBridge.h"
#include "backup/BackupEngine.h"
#include "fcp/AppleEventsBridge.h"
#include "changes/changelist/LastDocumentMemo.h"
#include "changes/changelist/PairChangelist.h"
#include "history/ChangelistCache.h"
#include "retention/BackupManager.h"
#include "retention/BackupRemover.h"
#include "foundation/Clock.h"
#include "watch/ProjectWatching.h"

#include <memory>
#include <optional>
#include <string>

namespace reelkeep {

// The one controller of a run. Window mode creates it with init, the background modes with
// initWithoutGUI; it owns the settings access and the state that long operations share.
class AppController {
public:
    // Window mode; the window's bridge, or a logging one until the window exists.
    static std::unique_ptr<AppController> init(std::unique_ptr<WindowBridge> window = nullptr);
    static std::unique_ptr<AppController> initWithoutGUI();
    ~AppController();

    AppController(const AppController&) = delete;
    AppController& operator=(const AppController&) = delete;

    // The background jobs.
    void processProjects();
    void autosave();
    void reloadLaunchDPlist();
    void repopulateWatchFiles();
    // Runs currentExePath with the single argument "-reload" and waits for it.
    void relaunchWithReload();

    // The running bundle, when it is Reelkeep's; none otherwise.
    static std::optional<std::string> currentBundlePath();
    // currentBundlePath + "/Contents/MacOS/Reelkeep", empty without a bundle.
    static std::string currentExePath();

    // Called after every stored version; kept as the place where a preview would be made.
    void createScreenshotForBackup(const std::string& path);

    // The previous run crashed: throws the changelist caches away (they may hold what the crash
    // left half-written) and rewrites the launchd jobs. Window mode calls it at the end of init.
    void applicationDidCrashWithLog(const std::string& reportPath);
    // The crash report that init found and handed to applicationDidCrashWithLog; none after a
    // normal end.
    const std::optional<std::string>& crashReportOfLastRun() const { return m_crashReport; }

    // The start-up check of window mode; true when an installed copy was started and this
    // instance should quit.
    bool checkForDiskImage() { return ApplicationInstaller(*m_window).checkForDiskImage(); }
    // The Help-menu and troubleshooting actions.
    SupportActions& support() { return *m_support; }

    ProjectWatching& watching() { return *m_watching; }
    BackupEngine& backup() { return *m_backup; }
    PairChangelist& pairChangelist() { return *m_pairChangelist; }
    ChangelistCache& changelistCache() { return *m_changelistCache; }
    BackupManager& backupManager() { return *m_backupManager; }
    BackupRemover& backupRemover() { return m_remover; }
    // The last parsed version XML, kept between two comparisons of a version list.
    LastDocumentMemo& lastDocument() { return m_lastDocument; }
    WindowBridge& window() { return *m_window; }
    FinalCutProBridge& finalCutPro() { return m_finalCutPro; }
    const Clock& clock() const { return m_clock; }
    Settings& settings() { return *m_settings; }
    ControllerState& state() { return m_state; }
    bool hasGUI() const { return m_state.hasGUI; }

private:
    AppController() = default;
    void showDockIcon();
    // The subsystems, once settings and window are in place.
    void createSubsystems();

    ControllerState m_state;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<WindowBridge> m_window = std::make_unique<LoggingWindowBridge>();
    AppleEventsBridge m_finalCutPro;
    std::unique_ptr<ProjectWatching> m_watching;
    std::unique_ptr<BackupEngine> m_backup;
    LastDocumentMemo m_lastDocument;
    std::unique_ptr<PairChangelist> m_pairChangelist;
    std::unique_ptr<ChangelistCache> m_changelistCache;
    SystemClock m_clock;
    BackupRemover m_remover;
    std::unique_ptr<BackupManager> m_backupManager;
    std::unique_ptr<SupportActions> m_support;
    // The settings file when the crash reporter's stamps are written to it directly.
    std::optional<std::string> m_bugReporterPlist;
    std::optional<std::string> m_crashReport;
};

} // namespace reelkeep
