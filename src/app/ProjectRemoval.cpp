/*
 * Works as one fixed sequence: the folder's record is read, the folder is removed, and then the
 * watch list and the two launchd job files are brought into line.
 */
#include "app/ProjectRemoval.h"

#include "backup/VersionFolderRecord.h"
#include "platform/files/PathNames.h"
#include "retention/BackupRemover.h"
#include "watch/ProjectWatching.h"

namespace reelkeep {

std::optional<std::string> removeProjectWithAllVersions(BackupRemover& remover, ProjectWatching& watching,
                                                        const std::string& versionFolder)
{
    // Read before the folder moves: several projects of one name may be listed.
    const std::optional<std::string> project = VersionFolderRecord::projectPathOf(versionFolder);
    if (auto failure = remover.removeProject(versionFolder))
        return failure;
    // The folder's last path component serves as the project name; the recorded path may be none.
    watching.watchList().removeWatchFileForProjectName(platform::lastPathComponent(versionFolder), project);
    watching.jobs().generateLaunchdPlist();
    watching.jobs().generateProjectWatcherPlist();
    return std::nullopt;
}

} // namespace reelkeep
