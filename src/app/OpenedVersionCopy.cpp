/*
 * Produces the file that the editor opens in place of a stored version. copyForOpening walks
 * through the names that copyName builds for attempt 1, 2 and so on, until it finds an identical
 * copy to reuse or a free name to copy to. Files already in the folder are not overwritten or
 * removed here, since they may hold the user's edits.
 */
#include "app/OpenedVersionCopy.h"

#include "backup/VersionFileNames.h"
#include "foundation/FWLocalPaths.h"
#include "platform/files/FileManager.h"
#include "platform/files/FileStamps.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/PathNames.h"
#include "platform/text/Format.h"

#include <filesystem>

namespace reelkeep {
namespace {

// A file that cannot be read counts as different, so the caller moves on to another name instead
// of reusing it. Both files are held in memory whole.
bool sameContents(const std::string& one, const std::string& other)
{
    std::string first;
    std::string second;
    return platform::readWholeFile(one, first) && platform::readWholeFile(other, second) && first == second;
}

} // namespace

std::optional<std::string> OpenedVersionCopy::openedVersionsFolder()
{
    return appendingPathComponent(FWLocalPaths::appSupportDirectory(true), "Fernwick/Reelkeep/Opened Versions");
}

std::string OpenedVersionCopy::copyName(const std::string& storedFile, int attempt)
{
    // The version folder bears the project's own file name.
    const std::string project = platform::lastPathComponent(platform::deletingLastPathComponent(storedFile));
    std::string extension = platform::pathExtension(project);
    // A project folder without an extension borrows that of the stored file:
    // "Garage/Garage.00007.xml" gives "Garage (version 7).xml".
    if (extension.empty())
        extension = platform::pathExtension(storedFile);
    std::string name = platform::stringWithFormat("%@ (version %i)", platform::deletingPathExtension(project),
                                                  versionNumberOfFile(platform::lastPathComponent(storedFile)));
    if (attempt > 1)
        name += " " + std::to_string(attempt);
    return extension.empty() ? name : name + "." + extension;
}

platform::Result<std::string> OpenedVersionCopy::copyForOpening(const std::string& storedFile)
{
    const std::optional<std::string> folder = openedVersionsFolder();
    if (!folder)
        return platform::Failure{"No home folder for the opened versions folder", storedFile};
    if (const platform::Outcome created = platform::FileManager::createDirectory(*folder); !created)
        return created.failure();
    // The loop has no upper limit; it ends with a reusable copy, a new copy or a copying failure.
    for (int attempt = 1;; ++attempt) {
        const std::string copy = appendingPathComponent(*folder, copyName(storedFile, attempt));
        std::error_code ignored;
        // symlink_status looks at the link itself, so even a link whose target is gone occupies
        // the name.
        if (std::filesystem::exists(std::filesystem::symlink_status(copy, ignored))) {
            // Only a regular file is reused. Opening a link with the same contents would let a
            // save land wherever the link leads.
            if (std::filesystem::is_regular_file(std::filesystem::symlink_status(copy, ignored)) &&
                sameContents(copy, storedFile))
                return copy;
            continue;
        }
        if (const platform::Outcome copied = platform::FileManager::copyFileAtomically(storedFile, copy); !copied) {
            // Taken meanwhile by another opening: looked at again, as any copy found there.
            if (std::filesystem::exists(std::filesystem::symlink_status(copy, ignored))) {
                // Cancels the loop's increment, so the same number is tried again: 2 becomes 1
                // here and 2 again at the top.
                --attempt;
                continue;
            }
            // Nothing occupies the name, so the copying itself failed and another name is not
            // tried.
            return copied.failure();
        }
        // The stored version is read-only; the user's copy is theirs to edit and save. A copy left
        // read-only still opens.
        (void)platform::setFileModeWithoutFollowing(copy, platform::fileMode(copy).value_or(0444) | 0200);
        return copy;
    }
}

} // namespace reelkeep
