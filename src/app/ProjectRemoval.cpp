#include "app/ProjectRemoval.h"

#include "platform/files/PathNames.h"
#include "retention/BackupRemover.h"
#include "watch/ProjectWatching.h"

namespace reelkeep {

std::optional<std::string> removeProjectWithAllVersions(BackupRemover& remover, ProjectWatching& watching,
                                                        const std::string& versionFolder)
{
    if (auto failure = remover.removeProject(versionFolder))
        return failure;
    watching.watchList().removeWatchFileForProjectName(platform::lastPathComponent(versionFolder));
    watching.jobs().generateLaunchdPlist();
    watching.jobs().generateProjectWatcherPlist();
    return std::nullopt;
}

} // namespace reelkeep
