#pragma once

#include <optional>
#include <string>
#include <vector>

namespace reelkeep {

class BackupManager;
class ChangelistCache;
class Clock;
class FinalCutProBridge;
class Progress;
class Settings;
class VersionStore;

// The "-process" job: stores the next version of every watched project that Final Cut Pro has open
// and has just saved, and of every watched export file just written, once its editor has finished
// writing it (no editor is asked about those); prunes the version store by the retention rules, and
// brings the changelist caches of the projects that got a version up to date, stamped with the
// program version.
class ProcessingPass {
public:
    struct Parts {
        const Settings& settingsFile; // read directly, whichever mode runs the pass
        FinalCutProBridge& finalCutPro;
        VersionStore& versionStore;
        BackupManager& backupManager;
        ChangelistCache& changelistCache;
        const Clock& clock;
        std::optional<std::string> programVersion; // the bundle's CFBundleVersion
    };

    explicit ProcessingPass(Parts parts) : m_parts(std::move(parts)) {}

    void processProjects(Progress& progress);

private:
    struct NextVersion {
        int number;
        bool followsStoredVersion; // false for the first version of a project
    };

    struct EditorProject {
        std::string path; // "~" expanded
        std::string uuid; // "" for the whole project
    };

    void process(Progress& progress);
    // The projects among those open in the editor that were just saved; false when the editor has
    // none open.
    bool storeEditorProjects(const std::vector<EditorProject>& projects, const std::string& storageRoot,
                             std::vector<std::string>& changedFolders);
    void storeExportFile(const std::string& exportPath, const std::string& storageRoot,
                         std::vector<std::string>& changedFolders);
    // One above the newest stored file's number when the project was saved after that file and less
    // than a minute ago; version 1 for a folder without versions; none when it did not change.
    std::optional<NextVersion> nextVersion(const std::string& projectPath, const std::string& versionFolder) const;
    // A pass stopped between the newest version's copy and its XML: while the project is open as it
    // was stored, its XML is made now. True when a changelist needs refreshing for it.
    bool completeNewestVersion(const std::string& projectPath, const std::string& versionFolder,
                               const std::string& uuid);
    void refreshCaches(const std::vector<std::string>& changedFolders, Progress& progress);

    Parts m_parts;
};

} // namespace reelkeep
