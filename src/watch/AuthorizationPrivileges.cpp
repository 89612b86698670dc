/*
 * Passes each privileged call unchanged to the shared authorization controller and returns its
 * result, so code written against LaunchdPrivileges does not depend on that controller.
 */
#include "watch/AuthorizationPrivileges.h"

#include "support/FWAuthorization.h"

namespace reelkeep {

bool AuthorizationPrivileges::authRemoveFile(const std::string& path)
{
    return FWAuthorization::sharedController().authRemoveFile(path);
}

bool AuthorizationPrivileges::authMoveFile(const std::string& source, const std::string& destination)
{
    return FWAuthorization::sharedController().authMoveFile(source, destination);
}

int AuthorizationPrivileges::authExecTask(const std::string& tool, const std::vector<std::string>& parameters)
{
    return FWAuthorization::sharedController().authExecTask(tool, parameters);
}

} // namespace reelkeep
