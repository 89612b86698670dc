#pragma once

#include <string>

// What launchctl and the agent runner share: where the runner is on the session bus.
namespace launchd {

inline constexpr const char* kObjectPath = "/org/reelkeep/LaunchAgents";
inline constexpr const char* kInterface = "org.reelkeep.LaunchAgents1";
inline constexpr const char* kFailedError = "org.reelkeep.LaunchAgents1.Error.Failed";
inline constexpr const char* kAccessDeniedError = "org.reelkeep.LaunchAgents1.Error.AccessDenied";
inline constexpr const char* kRunnerFileName = "launchd-agent";

// The user's home folder from HOME, without trailing slashes; empty when HOME is not set.
std::string homeFolder();

// One runner serves one home folder on a session bus; its well-known name is derived from the
// folder, so that throwaway homes on one bus never share a runner.
std::string busNameForHome(const std::string& home);

} // namespace launchd
