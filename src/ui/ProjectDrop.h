#pragma once

#include <optional>
#include <string>
#include <vector>

class QMimeData;

namespace reelkeep {
class LaunchdJobs;
class WatchList;
} // namespace reelkeep

namespace reelkeep::ui {

// Dropping files and folders on the project list.

// The dropped local paths; none unless the drag carries file names only.
std::optional<std::vector<std::string>> droppedPaths(const QMimeData* data);
// The first folder makes the drop acceptable; a project file or an export file passes; any other file
// refuses all.
bool validateDrop(const std::vector<std::string>& paths);
// Adds the folders' projects, the project files and the export files, skips other files, then
// rewrites the jobs.
bool acceptDrop(const std::vector<std::string>& paths, WatchList& watchList, LaunchdJobs& jobs);

} // namespace reelkeep::ui
