#pragma once

#include <optional>
#include <string>

namespace reelkeep {

class FinalCutProBridge;
class Settings;
class VersionStore;

// Puts a stored version back in its project's place. The project file as it is now is stored
// first as a new version, so that a restore never loses anything and can itself be undone; the
// chosen version is then stored again as the newest one, marked with where it came from, and
// copied over the project atomically with the project's own file mode. A project open in Final
// Cut Pro is closed first and opened again after; one with unsaved edits is left alone.
class VersionRestore {
public:
    struct Outcome {
        std::optional<std::string> problem; // the message to show; none when restored
        int storedNumber = 0;               // the version that holds the project as it was
        int restoredNumber = 0;             // the new version that holds the restored content
    };

    VersionRestore(const Settings& settingsFile, VersionStore& versionStore, FinalCutProBridge& finalCutPro);

    // What stops version `number` from being restored now; none when nothing does.
    std::optional<std::string> problemRestoring(const std::string& projectPath, int number);
    Outcome restoreVersion(const std::string& projectPath, int number);
    // Writes the version's project file, or its XML when that is all it has, to destination, which
    // must not exist yet; the reason when it cannot.
    std::optional<std::string> saveCopyOfVersion(const std::string& projectPath, int number,
                                                 const std::string& destination);

    // The version folder of a project under the storage folder the settings name.
    std::string versionFolderOf(const std::string& projectPath) const;
    // The path of the version's project copy and of its XML.
    std::string projectCopyOf(const std::string& projectPath, int number) const;
    std::string xmlOf(const std::string& projectPath, int number) const;

private:
    bool isOpenInFinalCutPro(const std::string& projectPath);
    bool storeCurrentVersion(const std::string& projectPath, int& storedNumber);
    int storeRestoredVersion(const std::string& projectPath, int number);

    const Settings& m_settingsFile;
    VersionStore& m_versionStore;
    FinalCutProBridge& m_finalCutPro;
};

} // namespace reelkeep
