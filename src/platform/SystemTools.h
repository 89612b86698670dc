#pragma once

#include <string>

namespace platform {

// The system tools the program starts as child processes.
enum class SystemTool { Chmod, Chown, Copy, Killall, Launchctl, MakeDirectory, Move, Remove, Touch };

// The one table of their paths. launchctl is the launchd stand-in beside the program's bundle.
const std::string& systemToolPath(SystemTool tool);

} // namespace platform
