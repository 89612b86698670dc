#pragma once

#include <string>
#include <vector>

namespace reelkeep {

// A project file: extension "fcp" in any case, or the HFS file type 'FCPF'.
bool isProjectFile(const std::string& path);
// An XMEML file that an editor exports or saves: a regular file that is no project file and is
// named ".xml" in any case or has the root element xmeml.
bool isExportFile(const std::string& path);

// Every project file in the folder tree, in the order the folders list them. Folders reached
// through symbolic links are walked once, so a link back up the tree cannot loop.
std::vector<std::string> projectFilesInDirectory(const std::string& folder);

} // namespace reelkeep
