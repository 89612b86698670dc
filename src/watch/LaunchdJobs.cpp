#include "watch/LaunchdJobs.h"

#include "foundation/ControllerState.h"
#include "foundation/Settings.h"
#include "foundation/WindowBridge.h"
#include "platform/files/NoFollowOperations.h"
#include "platform/plist/PropertyList.h"
#include "platform/desktop/SystemTools.h"
#include "support/FWException.h"
#include "support/FWLog.h"
#include "watch/FWLaunchd.h"
#include "watch/JobDictionaries.h"
#include "watch/ToolRunner.h"
#include "watch/WatchList.h"
#include "watch/WatchListKeys.h"

#include <algorithm>
#include <filesystem>

namespace reelkeep {

using platform::PlistValue;

namespace {

// Lowest major version that gets the autosave job: 7 passes the test, 6 has its job removed.
constexpr int kFirstAutosaveVersion = 7;
// In minutes, used when the settings hold no interval; it gives a job interval of 15 * 60 = 900
// seconds.
constexpr std::int64_t kAutosaveIntervalFallback = 15;

// The error-code form is used so that a path the file system cannot examine does not throw and
// abandon the job being generated.
bool exists(const std::string& path)
{
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

} // namespace

LaunchdJobs::LaunchdJobs(Dependencies dependencies) : m_deps(std::move(dependencies)) {}

std::optional<std::vector<std::string>> LaunchdJobs::watchListPaths() const
{
    std::vector<std::string> paths;
    // In window mode the list in memory is the source; the settings file is not consulted.
    if (m_deps.state.hasGUI) {
        for (const auto& project : m_deps.watchList.fileArray())
            paths.push_back(project->projectPath());
        return paths;
    }
    const auto settings = m_deps.settings.dictionary();
    if (!settings)
        return std::nullopt;
    const PlistValue* list = platform::valueForKey(*settings, WatchListKeys::kFileList);
    // Readable settings without a usable list give an empty result, not none, which is kept for
    // settings that cannot be read.
    if (!list || !list->isArray())
        return paths;
    for (const PlistValue& entry : *list->asArray()) {
        // An old-format list is converted by the next processing pass; until then its strings are the paths.
        if (entry.isString())
            paths.push_back(*entry.asString());
        else if (const PlistValue* path = entry.find(WatchListKeys::kPath))
            paths.push_back(path->stringValue());
    }
    return paths;
}

void LaunchdJobs::generateLaunchdPlist()
{
    FWException::guard("-[AppController generateLaunchdPlist]", [&] {
        FWLog::appendLog("Generating launchd plist...");
        // Must stay ahead of the watcher test, whose early return would otherwise leave the
        // autosave job out of date whenever the watcher is not wanted.
        generateAutosavePlist();

        if (!watcherWanted()) {
            m_deps.launchd.removeLaunchAgent(JobNames::kWatcher, true);
            return;
        }

        // The list is read a second time after watcherWanted, so it may have become unreadable in
        // between; that case falls back to no paths. Expansion comes before the existence test
        // because the file system takes "~" literally.
        std::vector<std::string> watchPaths =
            WatchList::expandPaths(watchListPaths().value_or(std::vector<std::string>{}));
        // Only files present now are watched: with a.fcp and b.fcp listed and b.fcp gone, the job
        // names a.fcp alone. The stored list keeps both.
        std::erase_if(watchPaths, [](const std::string& path) { return !exists(path); });
        m_deps.launchd.startLaunchAgent(JobNames::kWatcher, watcherJob(m_deps.programPath, watchPaths), true);
    });
}

bool LaunchdJobs::watcherWanted() const
{
    const auto paths = watchListPaths();
    const auto settings = m_deps.settings.dictionary();
    // A missing "autoBackup" counts as on, and so does any value but 0. Unreadable settings or an
    // empty list always mean no watcher.
    return paths && !paths->empty() && settings && platform::integerForKey(*settings, "autoBackup", 1) != 0;
}

void LaunchdJobs::generateAutosavePlist()
{
    FWException::guard("-[AppController generateAutosavePlist]", [&] {
        FWLog::appendLog("Generating autosave plist...");
        const bool supported = m_deps.finalCutProMajorVersion() >= kFirstAutosaveVersion;
        if (!supported) {
            // Settings that cannot be read are left as they are rather than replaced by this one key.
            if (m_deps.settings.dictionary())
                m_deps.settings.setValue("autosaveEnabled", 0);
            FWLog::appendLog("Error: Autosave can only be activated on Final Cut Pro 7+ systems");
        }

        // Read after the version check has possibly switched "autosaveEnabled" off, so that the
        // decision below sees the stored state.
        const auto paths = watchListPaths();
        const auto settings = m_deps.settings.dictionary();
        // Unlike "autoBackup", this setting is off when missing and on only for exactly 1. An
        // empty watch list removes the job too.
        if (!supported || !paths || paths->empty() || !settings ||
            platform::integerForKey(*settings, "autosaveEnabled", 0) != 1) {
            m_deps.launchd.removeLaunchAgent(JobNames::kAutosave, true);
            return;
        }

        // The lower bound keeps the start interval positive: a stored 0 or -5 becomes 1 minute, so
        // 60 seconds, while 20 gives 1200.
        const std::int64_t minutes = std::max<std::int64_t>(
            platform::integerForKey(*settings, "autosaveInterval", kAutosaveIntervalFallback), 1);
        m_deps.launchd.startLaunchAgent(JobNames::kAutosave, autosaveJob(m_deps.programPath, minutes * 60), true);
    });
}

void LaunchdJobs::generateProjectWatcherPlist()
{
    FWException::guard("-[AppController generateProjectWatcherPlist]", [&] {
        FWLog::appendLog("Generating project watcher plist...");
        m_deps.launchd.startLaunchAgent(JobNames::kProjectWatcher, projectWatcherJob(m_deps.programPath), true);
    });
}

void LaunchdJobs::reloadLaunchDPlist()
{
    FWException::guard("-[AppController reloadLaunchDPlist]", [&] {
        FWLog::appendLog("Reloading launchd plist...");
        // Both jobs are reloaded independently; a missing autosave file does not stop the watcher
        // from being reloaded.
        reloadAutosavePlist();
        reloadJob(JobNames::kWatcher);
    });
}

void LaunchdJobs::reloadAutosavePlist()
{
    FWException::guard("-[AppController reloadAutosavePlist]", [&] {
        FWLog::appendLog("Reloading autosave plist");
        reloadJob(JobNames::kAutosave);
    });
}

void LaunchdJobs::reloadJob(const std::string& name)
{
    const auto file = FWLaunchd::jobFile(name, true, true);
    if (!file)
        return;
    const std::string& launchctl = platform::systemToolPath(platform::SystemTool::Launchctl);
    m_deps.tools.runTask(launchctl, {"unload", *file});
    // Never through a link: run by the super-user, that would change the mode of what it points at.
    platform::NoFollow::setModeOfPath(*file, 0644);
    m_deps.tools.runTask(launchctl, {"load", *file});
}

void LaunchdJobs::checkLaunchdExePath()
{
    FWException::guard("-[AppController checkLaunchdExePath]", [&] {
        const auto file = FWLaunchd::jobFile(JobNames::kWatcher, true, true);
        // Without a watcher file there is nothing to compare, and no job is created here.
        if (!file || !exists(*file))
            return;
        const auto job = platform::PropertyList::readFile(*file);
        // A file that cannot be read, or has no string "Program", counts as a mismatch and is
        // rewritten like one naming another path.
        const PlistValue* program = job ? job->find("Program") : nullptr;
        if (program && program->isString() && *program->asString() == m_deps.programPath)
            return;
        // Only the watcher is inspected, but all three jobs start the same program. After the
        // program has moved, the first call renews the autosave job and the watcher, the second
        // the project watcher.
        generateLaunchdPlist();
        generateProjectWatcherPlist();
    });
}

void LaunchdJobs::toggleAutoBackup()
{
    // The new switch value must already be in the settings, because watcherWanted reads it from
    // there.
    generateLaunchdPlist();
    generateProjectWatcherPlist();
}

void LaunchdJobs::prefsAutosaveChanged()
{
    FWException::guard("-[AppController prefsAutosaveChanged:]", [&] {
        if (m_deps.finalCutProMajorVersion() < kFirstAutosaveVersion) {
            AlertRequest request;
            request.messageText = "Final Cut Pro 7 and above is required";
            request.informativeText = "You need a minimum of Final Cut Pro 7.0 to use this function.";
            m_deps.window.showAlert(request);
        }
        // Also runs after the alert: on an unsupported version it turns the setting back off and
        // removes the job.
        generateAutosavePlist();
    });
}

} // namespace reelkeep
