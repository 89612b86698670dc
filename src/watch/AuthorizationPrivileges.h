#pragma once

#include "watch/LaunchdPrivileges.h"

namespace reelkeep {

// The launchd job code's administrator rights: the program's privileged operations, reached only
// when a job file cannot be handled without them.
class AuthorizationPrivileges final : public LaunchdPrivileges {
public:
    bool authRemoveFile(const std::string& path) override;
    bool authMoveFile(const std::string& source, const std::string& destination) override;
    int authExecTask(const std::string& tool, const std::vector<std::string>& parameters) override;
};

} // namespace reelkeep
