#pragma once

#include "watch/AuthorizationPrivileges.h"
#include "watch/FWLaunchd.h"
#include "watch/LaunchdJobs.h"
#include "watch/TaskToolRunner.h"
#include "watch/WatchList.h"
#include "watch/WatchListCommands.h"

#include <string>

namespace reelkeep {

class Settings;
class WindowBridge;
struct ControllerState;

// The watch list and the launchd jobs of one controller, wired to the real process runner and the
// program's administrator rights. The references must outlive this object.
class ProjectWatching {
public:
    ProjectWatching(Settings& settings, WindowBridge& window, const ControllerState& state,
                    LaunchdJobs::MajorVersionCheck finalCutProMajorVersion, std::string programPath);
    ProjectWatching(const ProjectWatching&) = delete;
    ProjectWatching& operator=(const ProjectWatching&) = delete;

    WatchList& watchList() { return m_watchList; }
    LaunchdJobs& jobs() { return m_jobs; }
    WatchListCommands& commands() { return m_commands; }

private:
    TaskToolRunner m_tools;
    AuthorizationPrivileges m_privileges;
    FWLaunchd m_launchd;
    WatchList m_watchList;
    LaunchdJobs m_jobs;
    WatchListCommands m_commands;
};

} // namespace reelkeep
