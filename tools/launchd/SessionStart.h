#pragma once

#include "platform/codes/Failure.h"

#include <string>

namespace launchd {

// Starts the agent runner with the user's session, as launchd starts its per-user agents at login:
// a systemd user unit where a user manager runs, an XDG autostart entry otherwise. Either starts
// the runner with "--login", which loads every job of ~/Library/LaunchAgents.
class SessionStart {
public:
    // runnerPath: the agent runner to start. Writes the entry when it is missing or names another
    // runner; the path written.
    static platform::Result<std::string> install(const std::string& runnerPath);
};

} // namespace launchd
