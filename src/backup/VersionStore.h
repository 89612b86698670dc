#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <ctime>

namespace reelkeep {

class FinalCutProBridge;
class Settings;

// Adds versions of a project to its version folder: a copy of the project file and, when the
// `xmlLimit` rule allows, the XMEML that Final Cut Pro exports for it (the whole project or one
// chosen sequence). Runs on its caller's thread and blocks while Final Cut Pro prepares the XML.
// Failures are logged; nothing is thrown.
class VersionStore {
public:
    // Told the path of the version's XML file after each file stored.
    using StoredVersionHook = std::function<void(const std::string& xmlPath)>;

    // settingsFile is read directly at every backup, whichever mode the program runs in.
    VersionStore(const Settings& settingsFile, FinalCutProBridge& finalCutPro, StoredVersionHook afterEachStoredFile);

    // Version `number` of the project into the folder. uuid "" backs up the whole project; launchProj
    // lets Final Cut Pro be started for the export; force exports XML whatever the rule says.
    void backupProject(const std::string& projectPath, const std::string& toPath, int number, const std::string& uuid,
                       bool launchProj, bool force);
    void backupProject(const std::string& projectPath, const std::string& toPath, int number, const std::string& uuid)
    {
        backupProject(projectPath, toPath, number, uuid, false, false);
    }

    // The XML of a stored version that has its project copy but not its XML (a backup stopped between
    // the two), made by the usual rule from the project as Final Cut Pro has it open now; nothing
    // when that XML exists. True when the XML was made.
    bool backupMissingXML(const std::string& projectPath, const std::string& toPath, int number,
                          const std::string& uuid);

    // Copies the project as version `number`; the copy's error, none on success or when that copy
    // exists already.
    std::optional<std::string> backupFCPProject(const std::string& projectPath, const std::string& toPath, int number);
    // Stores an export file's content as version `number` ("<base>.<number>.xml"), dated with the
    // export's save; no editor is asked. True when the version was written.
    bool backupExportFile(const std::string& exportPath, const std::string& toPath, int number, const std::string& data,
                          timespec savedAt);
    // How many versions directly below desiredNumber have no XML file.
    static int backupGapForProject(const std::string& projectPath, const std::string& destination, int desiredNumber);

private:
    struct Backup {
        std::string projectPath; // "~" expanded
        std::string versionFolder;
        int number;
        std::string uuid;
        bool launchProj;
        bool force;
    };

    struct StoreSettings {
        std::int64_t xmlLimit;
        bool removeDuplicates;
    };

    void backup(const Backup& request);
    StoreSettings storeSettings() const;
    bool xmlExportAllowed(const Backup& request, std::uintmax_t projectSize, std::int64_t xmlLimit) const;
    void exportXML(const Backup& request, const std::string& xmlPath, bool removeDuplicates);
    void storedFile(const std::string& xmlPath) const;

    const Settings& m_settingsFile;
    FinalCutProBridge& m_finalCutPro;
    StoredVersionHook m_afterEachStoredFile;
};

} // namespace reelkeep
