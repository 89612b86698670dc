#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace reelkeep {

class FWLaunchd;
class Settings;
class ToolRunner;
class WatchList;
class WindowBridge;
struct ControllerState;

// Writes, removes and reloads the three launchd jobs from the watch list and the settings: the
// watcher ("-process" when a watched file changes), the autosave job and the project watcher
// ("-repopulate"). In window mode the watch list is the window's list; in the background modes it
// is `filelist` of the settings file.
class LaunchdJobs {
public:
    // The major version of the installed Final Cut Pro.
    using MajorVersionCheck = std::function<int()>;

    struct Dependencies {
        Settings& settings;
        WindowBridge& window;
        const ControllerState& state;
        const WatchList& watchList;
        FWLaunchd& launchd;
        ToolRunner& tools;
        MajorVersionCheck finalCutProMajorVersion;
        // The program the jobs start.
        std::string programPath;
    };

    explicit LaunchdJobs(Dependencies dependencies);

    // The autosave job, then the watcher: written when wanted, otherwise removed.
    void generateLaunchdPlist();
    void generateAutosavePlist();
    // Whether the watch list and the automatic-backup setting ask for the watcher job.
    bool watcherWanted() const;
    // Written whatever the watch list holds.
    void generateProjectWatcherPlist();
    // Reloads the autosave job and the watcher in launchd without rewriting them.
    void reloadLaunchDPlist();
    void reloadAutosavePlist();
    // Rewrites the jobs when the watcher starts a program other than this one.
    void checkLaunchdExePath();
    // The automatic-backup switch changed.
    void toggleAutoBackup();
    // The autosave controls of the Preferences window changed.
    void prefsAutosaveChanged();

private:
    // The watched paths as stored; none when the background settings cannot be read.
    std::optional<std::vector<std::string>> watchListPaths() const;
    void reloadJob(const std::string& name);

    Dependencies m_deps;
};

} // namespace reelkeep
