#pragma once

#include <string>

namespace platform {

// The system tools the program starts as child processes.
enum class SystemTool { Chmod, Chown, Copy, Killall, Launchctl, MakeDirectory, Move, Remove, Touch };

// The one table of their paths. launchctl is the launchd stand-in beside the program's bundle.
const std::string& systemToolPath(SystemTool tool);

// A program of this system in the bin folder beside the running bundle, in the build tree and in an
// installed tree alike; programs outside a bundle (tests, tools) take the build tree's.
std::string programBesideBundle(const std::string& name);

} // namespace platform
