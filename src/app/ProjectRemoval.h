#pragma once

#include <optional>
#include <string>

namespace reelkeep {

class BackupRemover;
class ProjectWatching;

// Removes a project with all of its stored versions: the version folder goes to the Trash, its
// changelist cache is deleted, the project leaves the watch list and the launchd jobs are written
// again. When the folder cannot be moved, the reason, and nothing else changed.
[[nodiscard]] std::optional<std::string> removeProjectWithAllVersions(BackupRemover& remover, ProjectWatching& watching,
                                                                      const std::string& versionFolder);

} // namespace reelkeep
