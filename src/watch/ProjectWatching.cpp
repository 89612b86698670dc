/*
 * Wires the watch list, jobs and commands together. Members are built in declaration order,
 * whatever the initializer list says, so each must stay declared after those it refers to.
 */
#include "watch/ProjectWatching.h"

namespace reelkeep {

ProjectWatching::ProjectWatching(Settings& settings, WindowBridge& window, const ControllerState& state,
                                 LaunchdJobs::MajorVersionCheck finalCutProMajorVersion, std::string programPath)
    : m_launchd(window, m_tools, m_privileges), m_watchList(settings, window),
      m_jobs({settings, window, state, m_watchList, m_launchd, m_tools, std::move(finalCutProMajorVersion),
              std::move(programPath)}),
      m_commands(m_watchList, m_jobs)
{
}

} // namespace reelkeep
