#pragma once

#include "JobDefinition.h"

#include <functional>
#include <string>
#include <sys/types.h>

namespace launchd {

struct SpawnResult {
    pid_t pid = -1;    // -1 when no process could be made
    std::string error; // why the program could not be run (the process then exits with 127)
};

// Runs the job's program in a session of its own, with the standard streams on the null device,
// in the root folder, with its Nice value and, for LowPriorityIO, the idle I/O class. The process
// waits before it runs the program until onMade(pid) has returned, so that the run can be put on
// record first; should the runner die before, it ends without running the program.
SpawnResult spawnJob(const JobDefinition& job, const std::function<void(pid_t)>& onMade);

} // namespace launchd
