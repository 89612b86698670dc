#pragma once

#include <string>
#include <vector>

namespace reelkeep {

// Runs the system tools of the launchd job code (launchctl, chmod, chown, killall) to their end,
// output to the null device; results are not looked at. A seam so that tests can see the calls.
class ToolRunner {
public:
    virtual ~ToolRunner() = default;
    virtual void runTask(const std::string& tool, const std::vector<std::string>& arguments) = 0;
    // Ends the tool when it is still running after the time-out.
    virtual void runTask(const std::string& tool, const std::vector<std::string>& arguments, double timeoutSeconds) = 0;
};

} // namespace reelkeep
