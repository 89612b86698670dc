#pragma once

#include <optional>
#include <string>

namespace reelkeep {

// What a version folder records about itself, in extended attributes so that its listing stays
// the versions alone: the project whose versions it holds, so that projects of one file name in
// different folders keep apart, and why the newest backup failed, for the project list. Folders
// stored before these records, or on a volume without attributes, have none.
namespace VersionFolderRecord {

// The project path ("~" expanded) the folder belongs to; none without a record.
std::optional<std::string> projectPathOf(const std::string& versionFolder);
// Why the newest backup into the folder failed; none when it worked.
std::optional<std::string> backupErrorOf(const std::string& versionFolder);

// Records, on the existing folder, the project it belongs to and the outcome of its newest backup
// (none: it worked).
void recordBackup(const std::string& versionFolder, const std::string& projectPath,
                  const std::optional<std::string>& error);

} // namespace VersionFolderRecord
} // namespace reelkeep
