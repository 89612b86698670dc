#pragma once

#include "platform/codes/Failure.h"

#include <optional>
#include <string>
#include <vector>

namespace launchd {

// One job property list, as the runner uses it.
struct JobDefinition {
    std::string label;
    // The file to execute; when the job names no Program, argument 0 looked up in PATH.
    std::string program;
    bool searchPath = false;
    std::vector<std::string> arguments; // argument 0 as given
    std::vector<std::string> watchPaths;
    int startInterval = 0; // seconds; 0 for none
    bool runAtLoad = false;
    bool startOnMount = false;
    bool lowPriorityIO = false;
    std::optional<int> nice;
};

struct JobFileResult {
    std::optional<JobDefinition> job;
    std::string error;                 // why there is no job
    std::vector<std::string> warnings; // keys that were ignored
};

// Reads and checks a job file. Like launchd, refuses a file that someone other than the user (or
// the super-user) owns or that others may write, since its program would run as this user.
JobFileResult readJobFile(const std::string& path);

// Only the Label of a job file: enough to unload it even when the rest no longer makes sense.
platform::Result<std::string> readJobLabel(const std::string& path);

} // namespace launchd
