/*
 * Stores one numbered version of a project: a read-only copy of the project file and, if the rules
 * allow, its XML export. backup runs copy, error record, duplicate removal and hook, then asks
 * xmlExportAllowed and goes on to exportXML; backupMissingXML joins at the rules, and
 * backupExportFile stores bytes it is given. Callers choose the version number, and nothing here
 * locks, so callers that derive numbers from the folder must take turns.
 */
#include "backup/VersionStore.h"

#include "foundation/FWLocalPaths.h"
#include "foundation/Settings.h"
#include "backup/LastDuplicate.h"
#include "backup/VersionFileNames.h"
#include "backup/VersionFolderRecord.h"
#include "backup/XMLExportFile.h"
#include "backup/XMLExportRule.h"
#include "backup/XMLFileAssociation.h"
#include "foundation/FinalCutProBridge.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/FileManager.h"
#include "platform/files/FileStamps.h"
#include "platform/files/TemporaryFile.h"
#include "support/FWException.h"
#include "support/FWLog.h"
#include "foundation/ProjectFileSearch.h"
#include "foundation/TildePath.h"

#include <filesystem>
#include <unordered_set>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace reelkeep {
namespace {

constexpr std::int64_t kRemoveDuplicatesFallback = 1;

void createVersionFolder(const std::string& folder)
{
    std::error_code ignored;
    if (std::filesystem::exists(folder, ignored))
        return;
    if (const platform::Outcome created = platform::FileManager::createDirectory(folder); !created)
        FWLog::appendLog("Error creating directory structure: %@", created.failure().text());
}

// Stored versions are history: an editor that opens one cannot save over it.
constexpr mode_t kWriteBits = 0222;

// The XML of a version is as private as its project, and read-only like every stored file.
void settleXMLFile(const std::string& projectPath, const std::string& xmlPath, const std::string& versionFolder)
{
    // Write and execute bits are dropped below: a project of mode 0640 gives XML of mode 0440.
    const mode_t projectMode = platform::fileMode(projectPath).value_or(0444);
    // The XML is kept either way; a mode or date it cannot take leaves it as it was written.
    (void)platform::setFileModeWithoutFollowing(xmlPath, projectMode & 0444);
    // XML made later for a stored version is dated as that version: retention goes by the dates.
    std::error_code ignored;
    // True when the source is itself a stored copy, as its parent is then the version folder. For
    // a live project elsewhere the XML keeps the date of its writing.
    if (std::filesystem::equivalent(std::filesystem::path(projectPath).parent_path(), versionFolder, ignored))
        (void)platform::copyModificationDate(projectPath, xmlPath);
}

std::uintmax_t fileSize(const std::string& path)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

} // namespace

VersionStore::VersionStore(const Settings& settingsFile, FinalCutProBridge& finalCutPro,
                           StoredVersionHook afterEachStoredFile)
    : m_settingsFile(settingsFile), m_finalCutPro(finalCutPro), m_afterEachStoredFile(std::move(afterEachStoredFile))
{
}

void VersionStore::backupProject(const std::string& projectPath, const std::string& toPath, int number,
                                 const std::string& uuid, bool launchProj, bool force)
{
    FWException::guard("-[AppController backupProject:toPath:withNumber:uuid:launchProj:force:]", [&] {
        FWLog::appendLog("Backing up project %@ to path %@", projectPath, toPath);
        backup({expandTildeInPath(projectPath), toPath, number, uuid, launchProj, force});
    });
}

void VersionStore::backup(const Backup& request)
{
    // Checked before anything is created, so that a file that is not a project leaves no trace.
    if (!isProjectFile(request.projectPath))
        return;
    createVersionFolder(request.versionFolder);
    const std::string baseName = versionBaseName(request.projectPath);
    const std::string xmlPath = appendingPathComponent(request.versionFolder, xmlExportName(baseName, request.number));
    const std::uintmax_t projectSize = fileSize(request.projectPath);
    // Read once, so the duplicate and XML steps follow the same values even if the settings file
    // changes during a long copy.
    const StoreSettings settings = storeSettings();

    // None means the copy was made or its name was already taken; in both cases the error record
    // is cleared and the steps for a stored file run.
    const auto error = backupFCPProject(request.projectPath, request.versionFolder, request.number);
    // The project list shows a backup that failed: the log alone is never seen.
    VersionFolderRecord::recordBackup(request.versionFolder, request.projectPath, error);
    if (error) {
        const std::string copyPath =
            appendingPathComponent(request.versionFolder, projectCopyName(baseName, request.number));
        FWLog::appendLog("Unable to copy project file %@ to %@: %@", request.projectPath, copyPath, *error);
    } else {
        // Runs before the XML export, while the new copy can still be the last entry:
        // Show.00007.xml sorts after Show.00007.fcp and would take its place in the comparison.
        if (settings.removeDuplicates)
            removeLastDuplicateForProject(request.versionFolder);
        // The hook is given the XML path though that file may not exist yet. When exportXML stores
        // it, the hook runs again with the same path.
        storedFile(xmlPath);
    }

    // A failed copy does not stop the XML, which is asked for from the project itself, so a
    // version may consist of XML alone.
    if (xmlExportAllowed(request, projectSize, settings.xmlLimit))
        exportXML(request, xmlPath, settings.removeDuplicates);
}

VersionStore::StoreSettings VersionStore::storeSettings() const
{
    // Without a settings dictionary the fallbacks apply, and duplicates are removed. A stored
    // value other than 1 turns removal off.
    const platform::PlistDictionary settings = m_settingsFile.dictionary().value_or(platform::PlistDictionary{});
    return {platform::integerForKey(settings, "xmlLimit", XMLExportRule::kDefaultSetting),
            platform::integerForKey(settings, "removeDuplicates", kRemoveDuplicatesFallback) == 1};
}

bool VersionStore::backupMissingXML(const std::string& projectPath, const std::string& toPath, int number,
                                    const std::string& uuid)
{
    bool made = false;
    FWException::guard("-[AppController backupMissingXML]", [&] {
        // Both flags are false: Final Cut Pro may not be started for this, and the setting, gap
        // and size rules apply.
        const Backup request{expandTildeInPath(projectPath), toPath, number, uuid, false, false};
        const std::string xmlPath = appendingPathComponent(
            request.versionFolder, xmlExportName(versionBaseName(request.projectPath), request.number));
        std::error_code ignored;
        // symlink_status does not follow links, so a dangling link also counts as present and its
        // name is left alone.
        if (!isProjectFile(request.projectPath) ||
            std::filesystem::exists(std::filesystem::symlink_status(xmlPath, ignored)))
            return;
        const StoreSettings settings = storeSettings();
        // XML that the settings turned off is not missing: nothing to say at every pass.
        if (XMLExportRule::forSetting(settings.xmlLimit).disabled)
            return;
        if (!xmlExportAllowed(request, fileSize(request.projectPath), settings.xmlLimit))
            return;
        FWLog::appendLog("Generating missing XML for project %@ revision %i...", request.projectPath, number);
        exportXML(request, xmlPath, settings.removeDuplicates);
        // exportXML reports nothing, so the disk is asked. The answer is no when there was no
        // data, the write failed, or the new XML was removed as a duplicate.
        made = std::filesystem::exists(std::filesystem::symlink_status(xmlPath, ignored));
    });
    return made;
}

// The order of the tests matters. A disabled setting stops an unforced export, force passes
// everything after that, and a size limit of 0 or less allows the XML without looking at the
// backup gap. With a positive limit the gap and the size must both agree.
bool VersionStore::xmlExportAllowed(const Backup& request, std::uintmax_t projectSize, std::int64_t xmlLimit) const
{
    const XMLExportRule rule = XMLExportRule::forSetting(xmlLimit);
    if (rule.disabled && !request.force) {
        FWLog::appendLog("XML backups disabled - skipping...");
        return false;
    }
    if (request.force || rule.sizeLimit <= 0)
        return true;
    // With a gap of 5 and no XML stored yet, versions 1 to 5 are skipped: version 5 has 4 versions
    // without XML before it, and 5 > 4. Version 6 has 5 and goes on to the size test.
    if (rule.backupGap > 0 &&
        rule.backupGap > backupGapForProject(request.projectPath, request.versionFolder, request.number)) {
        FWLog::appendLog("Skipping XML backup - backup gap set to %i.", rule.backupGap);
        return false;
    }
    // A chosen sequence is small whatever the size of its project.
    if (rule.sizeLimitMet(projectSize) && request.uuid.empty()) {
        FWLog::appendLog("Skipping XML backup - file size limit met.");
        return false;
    }
    return true;
}

void VersionStore::exportXML(const Backup& request, const std::string& xmlPath, bool removeDuplicates)
{
    std::error_code ignored;
    if (std::filesystem::exists(std::filesystem::symlink_status(xmlPath, ignored))) {
        FWLog::appendLog("Skipping XML backup - file exists");
        return;
    }
    const auto data = request.uuid.empty()
                          ? m_finalCutPro.getProjectXMLData(request.projectPath, request.launchProj)
                          : m_finalCutPro.getItemXMLData(request.uuid, request.projectPath, request.launchProj);
    if (!data || data->empty()) {
        FWLog::appendLog("Invalid XML data");
        return;
    }
    if (!writeXMLExport(*data, xmlPath))
        return;
    setXMLFileAssociation(xmlPath);
    // Done before the duplicate removal below, which may delete the file.
    settleXMLFile(request.projectPath, xmlPath, request.versionFolder);
    if (removeDuplicates)
        removeLastDuplicateForProject(request.versionFolder);
    // Reached even if the duplicate removal took the file away, so a hook cannot rely on the path
    // existing.
    storedFile(xmlPath);
}

// data is stored as given: the XMEML check is the caller's, as in Snapshots::storeExportFile. True
// means the bytes were written, even if the duplicate removal deletes them again afterwards.
bool VersionStore::backupExportFile(const std::string& exportPath, const std::string& toPath, int number,
                                    const std::string& data, timespec savedAt)
{
    bool written = false;
    FWException::guard("-[AppController backupExportFile:toPath:withNumber:]", [&] {
        FWLog::appendLog("Backing up export file %@ to %@...", exportPath, toPath);
        createVersionFolder(toPath);
        const std::string xmlPath =
            appendingPathComponent(toPath, xmlExportName(versionBaseName(expandTildeInPath(exportPath)), number));
        // This written is the outcome of the write and hides the bool of the same name, which
        // stays false on this way out.
        if (platform::Outcome written = platform::writeNewFileAtomically(xmlPath, data); !written) {
            FWLog::appendLog("Unable to store export file %@ as %@: %@", exportPath, xmlPath, written.failure().text());
            return;
        }
        // Must come before the date is set: an export lying in the version folder itself gets its
        // current date copied here, and savedAt has to win.
        settleXMLFile(expandTildeInPath(exportPath), xmlPath, toPath);
        // Dated with the save it holds, so that a save made while it was being stored is still newer.
        const timespec times[2] = {{0, UTIME_OMIT}, savedAt};
        ::utimensat(AT_FDCWD, xmlPath.c_str(), times, AT_SYMLINK_NOFOLLOW);
        written = true;
        setXMLFileAssociation(xmlPath);
        if (storeSettings().removeDuplicates)
            removeLastDuplicateForProject(toPath);
        storedFile(xmlPath);
    });
    return written;
}

// The hook runs on the calling thread before the store returns. During a snapshot the Snapshots
// lock is held, so a hook that takes another snapshot and waits for it would never return.
void VersionStore::storedFile(const std::string& xmlPath) const
{
    if (m_afterEachStoredFile)
        m_afterEachStoredFile(xmlPath);
}

std::optional<std::string> VersionStore::backupFCPProject(const std::string& projectPath, const std::string& toPath,
                                                          int number)
{
    std::optional<std::string> copyError;
    FWException::guard("-[AppController backupFCPProject:toPath:withNumber:]", [&] {
        FWLog::appendLog("Backing up Final Cut Pro project file %@ to %@...", projectPath, toPath);
        const std::string project = expandTildeInPath(projectPath);
        createVersionFolder(toPath);
        const std::string copyPath = appendingPathComponent(toPath, projectCopyName(versionBaseName(project), number));
        std::error_code ignored;
        if (std::filesystem::exists(std::filesystem::symlink_status(copyPath, ignored))) {
            FWLog::appendLog("Skipping FCP project backup - file exists");
            return;
        }
        // What copies killed half-way left behind goes before another copy is made.
        platform::removeStaleTemporariesInFolder(toPath);
        // A project reached through a link is stored as the file it names: a stored link would follow
        // the live project and keep no version of it.
        if (const platform::Outcome copied = platform::FileManager::copyFileAtomically(project, copyPath); !copied) {
            copyError = copied.failure().text();
            return;
        }
        // The copy is stored either way; one that stays writable is still the version.
        (void)platform::setFileModeWithoutFollowing(copyPath,
                                                    platform::fileMode(copyPath).value_or(0444) & ~kWriteBits);
    });
    return copyError;
}

// Counts the versions directly before desiredNumber that have no XML, stopping at the nearest one
// that has. For 12 with Show.00009.xml as the nearest, 11 and 10 are missing and the result is 2.
// Version 1 has nothing before it and gives 0.
int VersionStore::backupGapForProject(const std::string& projectPath, const std::string& destination, int desiredNumber)
{
    if (desiredNumber < 2)
        return 0;
    const std::string baseName = versionBaseName(expandTildeInPath(projectPath));
    const std::vector<std::string> listing = platform::FileManager::contentsOfDirectory(destination);
    const std::unordered_set<std::string> names(listing.begin(), listing.end());
    int missing = 0;
    for (int number = desiredNumber - 1; number >= 1 && !names.contains(xmlExportName(baseName, number)); --number)
        ++missing;
    return missing;
}

} // namespace reelkeep
