#include "app/AppController.h"

#include "app/ProcessingPass.h"
#include "foundation/DefaultsSettings.h"
#include "foundation/Progress.h"
#include "history/ChangelistCacheFile.h"
#include "history/ProgramVersion.h"
#include "platform/files/FileManager.h"
#include "platform/desktop/Bundle.h"
#include "support/FWBugReporter.h"
#include "support/FWCrashHandler.h"
#include "support/FWException.h"
#include "support/FWFileManager.h"
#include "support/FWLog.h"
#include "support/FWTask.h"

namespace reelkeep {

namespace {
// Starts with a slash because it is appended to the bundle path as it stands.
constexpr const char* kExecutableInBundle = "/Contents/MacOS/Reelkeep";
// The name the crash reporter knows the program by.
constexpr const char* kAppName = "Reelkeep";
} // namespace

std::unique_ptr<AppController> AppController::init(std::unique_ptr<WindowBridge> window)
{
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<AppController> controller(new AppController);
    // A null window leaves the logging bridge from the member's initializer in place, so m_window
    // can be dereferenced either way.
    if (window)
        controller->m_window = std::move(window);
    // An unknown settings path does not stop window mode, whereas initWithoutGUI gives up without
    // one.
    auto settings = std::make_unique<DefaultsSettings>(settingsFilePath().value_or(""));
    // Taken before the pointer is moved into m_settings; the object itself stays where it is, so
    // the reference remains good.
    DefaultsSettings& defaults = *settings;
    controller->m_settings = std::move(settings);

    // Named as the crash handler names its reports (the bundle's own name), also outside a bundle.
    controller->m_crashReport = FWBugReporter::startBugReporter(*controller->m_settings, kAppName);
    FWLog::createNewLog();
    FWCrashHandler::install(kAppName);
    controller->showDockIcon();
    controller->m_state.hasGUI = true;
    defaults.registerDefaults();
    // Must come before the crash cleanup below, which works through m_watching.
    controller->createSubsystems();
    // The crash reporter's message arrives once the controller is complete and the new log open.
    if (controller->m_crashReport)
        controller->applicationDidCrashWithLog(*controller->m_crashReport);
    return controller;
}

std::unique_ptr<AppController> AppController::initWithoutGUI()
{
    std::unique_ptr<AppController> controller(new AppController);
    auto path = settingsFilePath();
    // Nothing has been started yet; the half-built controller is destroyed here with m_settings
    // still null.
    if (!path)
        return nullptr;
    // Only the window creates the settings file; a background run changes it only when it is there.
    controller->m_settings = std::make_unique<SettingsFile>(*path, platform::PropertyList::MissingFile::Refuse);
    // Kept so that the destructor stops the reporter with the same file it was started with;
    // window mode leaves it unset.
    controller->m_bugReporterPlist = *path;
    // A report found here is only kept for crashReportOfLastRun; the cache cleanup belongs to
    // window mode.
    controller->m_crashReport = FWBugReporter::startBugReporter(*controller->m_settings, kAppName, *path);
    FWLog::createNewLog("Reelkeep.task");
    FWCrashHandler::install(kAppName);
    controller->m_state.hasGUI = false;
    controller->createSubsystems();
    return controller;
}

AppController::~AppController()
{
    // Null when initWithoutGUI returned early, in which case no reporter was started either.
    if (m_settings)
        FWBugReporter::stopBugReporter(*m_settings, m_bugReporterPlist);
    FWLog::finishWriting();
}

void AppController::showDockIcon()
{
    // A window-system process is always a foreground application here; nothing can fail.
}

void AppController::processProjects()
{
    QuietProgress progress;
    // The pass is made anew for each call and dereferences the subsystems, so createSubsystems
    // must have run.
    ProcessingPass({.settingsFile = m_backup->settingsFile(),
                    .finalCutPro = m_finalCutPro,
                    .versionStore = m_backup->versionStore(),
                    .backupManager = *m_backupManager,
                    .changelistCache = *m_changelistCache,
                    .clock = m_clock,
                    .programVersion = programVersionOfBundle(currentBundlePath())})
        .processProjects(progress);
}

void AppController::autosave() { m_backup->autosave().autosave(); }

void AppController::createSubsystems()
{
    m_watching = std::make_unique<ProjectWatching>(
        *m_settings, *m_window, m_state, [this] { return m_finalCutPro.finalCutProMajorVersion(); }, currentExePath());
    m_backup = std::make_unique<BackupEngine>(*m_window, m_finalCutPro,
                                              [this](const std::string& path) { createScreenshotForBackup(path); });
    m_pairChangelist = std::make_unique<PairChangelist>(*m_window, m_lastDocument);
    m_pairChangelist->setComparisonMethodSource(
        [this] { return comparisonMethodFromSettings(m_settings->dictionary()); });
    m_changelistCache =
        std::make_unique<ChangelistCache>(*m_window, *m_pairChangelist, programVersionOfBundle(currentBundlePath()));
    m_backupManager = std::make_unique<BackupManager>(*m_settings, m_remover, m_clock);
    m_support = std::make_unique<SupportActions>(*m_window, *m_settings, currentBundlePath());
}

void AppController::applicationDidCrashWithLog(const std::string&)
{
    FWLog::appendLog("Application crashed last time it ran - trashing caches...");
    const auto caches = ChangelistCacheFile::cachesFolder();
    if (caches && FWFileManager::isDirectoryAtPath(*caches))
        // A caches folder that cannot be removed stays as it is: it holds nothing of the user's.
        (void)platform::FileManager::removeItem(*caches);
    // The window has not shown its Files pane yet: the jobs are written from the watch list itself,
    // not from an empty project list that would remove them.
    m_watching->watchList().populateWatchFiles();
    m_watching->jobs().generateLaunchdPlist();
    m_watching->jobs().generateProjectWatcherPlist();
}

void AppController::reloadLaunchDPlist() { m_watching->jobs().reloadLaunchDPlist(); }

void AppController::repopulateWatchFiles() { m_watching->commands().repopulateWatchFiles(); }

void AppController::relaunchWithReload() { FWTask::runTask(currentExePath(), std::vector<std::string>{"-reload"}); }

std::optional<std::string> AppController::currentBundlePath()
{
    auto bundle = platform::Bundle::mainBundlePath();
    if (!bundle)
        return std::nullopt;
    auto info = platform::Bundle::infoDictionary(*bundle);
    // A program started from another application's bundle, or from one whose info dictionary
    // cannot be read, counts as running without a bundle.
    if (!info || platform::stringForKey(*info, "CFBundleIdentifier", "") != SettingsKeys::kBundleIdentifier)
        return std::nullopt;
    return bundle;
}

std::string AppController::currentExePath()
{
    auto bundle = currentBundlePath();
    // For a bundle at /Applications/Reelkeep.app this gives
    // /Applications/Reelkeep.app/Contents/MacOS/Reelkeep.
    return bundle ? *bundle + kExecutableInBundle : std::string();
}

void AppController::createScreenshotForBackup(const std::string&) {}

} // namespace reelkeep
