/*
 * Keeps two facts on a version folder as extended attributes: the project it belongs to and the
 * newest backup's error. versionFolderForProject reads the first to tell projects of one name
 * apart; recordBackup updates both after a backup and needs the folder to exist by then.
 */
#include "backup/VersionFolderRecord.h"

#include "foundation/TildePath.h"
#include "platform/files/ExtendedAttribute.h"
#include "support/FWLog.h"

#include <filesystem>

namespace reelkeep::VersionFolderRecord {
namespace {

// Changing this name cuts existing folders off from their records, and they then count as folders
// without an owner.
constexpr const char* kProjectAttribute = "user.com.fernwick.Reelkeep.project";
constexpr const char* kBackupErrorAttribute = "user.com.fernwick.Reelkeep.backupError";

void logFailure(const platform::Outcome& recorded)
{
    if (!recorded)
        FWLog::appendLog("Unable to record version folder: %@", recorded.failure().text());
}

} // namespace

std::optional<std::string> projectPathOf(const std::string& versionFolder)
{
    return platform::extendedAttribute(versionFolder, kProjectAttribute);
}

std::optional<std::string> backupErrorOf(const std::string& versionFolder)
{
    return platform::extendedAttribute(versionFolder, kBackupErrorAttribute);
}

void recordBackup(const std::string& versionFolder, const std::string& projectPath,
                  const std::optional<std::string>& error)
{
    std::error_code ignored;
    if (!std::filesystem::is_directory(versionFolder, ignored))
        return; // the folder could not be made; the log says why
    const std::string project = expandTildeInPath(projectPath);
    // A folder without a record differs from project too, so the first backup into it claims it.
    if (projectPathOf(versionFolder) != project)
        logFailure(platform::setExtendedAttribute(versionFolder, kProjectAttribute, project));
    // Success clears the error of an earlier backup, which would otherwise stay on the folder.
    if (!error)
        platform::removeExtendedAttribute(versionFolder, kBackupErrorAttribute);
    else
        logFailure(platform::setExtendedAttribute(versionFolder, kBackupErrorAttribute, *error));
}

} // namespace reelkeep::VersionFolderRecord
