/*
 * Forwards both forms of runTask to FWTask unchanged, the second with its time-out, keeping
 * callers dependent on the interface alone.
 */
#include "watch/TaskToolRunner.h"

#include "support/FWTask.h"

namespace reelkeep {

void TaskToolRunner::runTask(const std::string& tool, const std::vector<std::string>& arguments)
{
    FWTask::runTask(tool, arguments);
}

void TaskToolRunner::runTask(const std::string& tool, const std::vector<std::string>& arguments, double timeoutSeconds)
{
    FWTask::runTask(tool, arguments, timeoutSeconds);
}

} // namespace reelkeep
