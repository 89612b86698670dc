#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace reelkeep {

// Removes stored versions one file at a time. The project's changelist cache is repaired before
// the file goes, so the history stays readable without a rebuild.
class BackupRemover {
public:
    // Removes the version file at path: deleted with removeType 1, moved to the Trash otherwise.
    // Removing an XML version also removes its project copy, and a version folder left empty goes.
    void removeBackup(const std::string& path, std::int64_t removeType);

    // Moves the whole version folder of a project to the Trash and deletes its changelist cache;
    // on failure the reason, and nothing changed.
    [[nodiscard]] std::optional<std::string> removeProject(const std::string& versionFolder);

    // Deletes the folder when it holds nothing, or only one hidden item; false otherwise.
    bool removeEmptyFolder(const std::string& folder);

private:
    void removeFile(const std::string& path, std::int64_t removeType);
};

} // namespace reelkeep
