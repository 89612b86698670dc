#include "app/AppController.h"

#include "app/ProcessingPass.h"
#include "foundation/DefaultsSettings.h"
#include "foundation/Progress.h"
#include "history/ProgramVersion.h"
#include "platform/Bundle.h"
#include "support/FWBugReporter.h"
#include "support/FWException.h"
#include "support/FWLog.h"
#include "support/FWTask.h"

namespace reelkeep {

namespace {
constexpr const char* kExecutableInBundle = "/Contents/MacOS/Reelkeep";
}

std::unique_ptr<AppController> AppController::init(std::unique_ptr<WindowBridge> window)
{
    std::unique_ptr<AppController> controller(new AppController);
    if (window)
        controller->m_window = std::move(window);
    auto settings = std::make_unique<DefaultsSettings>(settingsFilePath().value_or(""));
    DefaultsSettings& defaults = *settings;
    controller->m_settings = std::move(settings);

    FWBugReporter::startBugReporter(*controller->m_settings);
    FWLog::createNewLog();
    controller->showDockIcon();
    controller->m_state.hasGUI = true;
    defaults.registerDefaults();
    controller->createSubsystems();
    return controller;
}

std::unique_ptr<AppController> AppController::initWithoutGUI()
{
    std::unique_ptr<AppController> controller(new AppController);
    auto path = settingsFilePath();
    if (!path)
        return nullptr;
    controller->m_settings = std::make_unique<SettingsFile>(*path);
    FWBugReporter::startBugReporter(*controller->m_settings);
    FWLog::createNewLog("Reelkeep.task");
    controller->m_state.hasGUI = false;
    controller->createSubsystems();
    return controller;
}

AppController::~AppController()
{
    if (m_settings)
        FWBugReporter::stopBugReporter(*m_settings);
    FWLog::finishWriting();
}

void AppController::showDockIcon()
{
    // A window-system process is always a foreground application here; nothing can fail.
}

void AppController::processProjects()
{
    QuietProgress progress;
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
    m_pairChangelist = std::make_unique<PairChangelist>(m_state, *m_window, m_lastDocument);
    m_changelistCache = std::make_unique<ChangelistCache>(*m_window, m_state, *m_pairChangelist,
                                                          programVersionOfBundle(currentBundlePath()));
    m_backupManager = std::make_unique<BackupManager>(*m_settings, m_remover, m_clock);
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
    if (!info || platform::stringForKey(*info, "CFBundleIdentifier", "") != SettingsKeys::kBundleIdentifier)
        return std::nullopt;
    return bundle;
}

std::string AppController::currentExePath()
{
    auto bundle = currentBundlePath();
    return bundle ? *bundle + kExecutableInBundle : std::string();
}

void AppController::createScreenshotForBackup(const std::string&) {}

} // namespace reelkeep
