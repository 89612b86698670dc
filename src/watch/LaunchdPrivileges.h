#pragma once

#include <string>
#include <vector>

namespace reelkeep {

// The administrator-rights operations the launchd job code falls back on. Each starts its tool
// with those rights and returns once it has been started, not when it has taken effect.
class LaunchdPrivileges {
public:
    virtual ~LaunchdPrivileges() = default;
    virtual bool authRemoveFile(const std::string& path) = 0;
    virtual bool authMoveFile(const std::string& source, const std::string& destination) = 0;
    // The status of starting the tool; 0 when it was started.
    virtual int authExecTask(const std::string& tool, const std::vector<std::string>& parameters) = 0;
};

} // namespace reelkeep
