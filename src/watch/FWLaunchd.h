#pragma once

#include "platform/plist/PlistValue.h"

#include <optional>
#include <string>

namespace reelkeep {

class LaunchdPrivileges;
class ToolRunner;
class WindowBridge;

// Installs and removes launchd jobs: job files in the user's (or the machine-wide) Library folder,
// under "LaunchAgents" or "LaunchDaemons", named after the job. When a job file cannot be written
// the file is moved into place with administrator rights instead.
class FWLaunchd {
public:
    FWLaunchd(WindowBridge& window, ToolRunner& tools, LaunchdPrivileges& privileges);

    // A per-user or machine-wide agent, without administrator rights unless writing needs them.
    bool startLaunchAgent(const std::string& name, const platform::PlistDictionary& settings, bool user);
    // Writes the job file (replacing a loaded job of the name), sets its mode and loads it. With
    // shouldAuth the mode (and for a machine-wide job the owner) is set with administrator rights.
    // False when the file could not be put in place.
    bool startJob(const std::string& name, const platform::PlistDictionary& settings, bool user, bool launchAgent,
                  bool shouldAuth, const std::optional<std::string>& killProcessName);
    // Stops an agent and deletes its file, with administrator rights when plain deletion fails.
    void removeLaunchAgent(const std::string& name, bool user);
    void removeJob(const std::string& name, bool user, bool launchAgent, bool shouldAuth);
    // Unloads the job.
    void stopJob(const std::string& name, bool user, bool launchAgent);

    // The folder of the job files; none without a Library folder.
    static std::optional<std::string> jobFolder(bool user, bool launchAgent);
    static std::optional<std::string> jobFile(const std::string& name, bool user, bool launchAgent);

private:
    // The privileged fallback of startJob; true when the file was moved into place.
    bool installWithPrivileges(const std::string& name, const platform::PlistDictionary& settings,
                               const std::string& folder, const std::string& file);
    void showSheet(const std::string& message, const std::string& folder);

    WindowBridge& m_window;
    ToolRunner& m_tools;
    LaunchdPrivileges& m_privileges;
};

} // namespace reelkeep
