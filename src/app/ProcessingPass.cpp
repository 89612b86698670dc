/*
 * Runs one background pass over the watch list and stores a new version of each project or export
 * file that was saved recently. Export files are stored while the list is read; editor projects
 * are collected first and then matched against what the editor has open. Both routes ask
 * nextVersion whether a version is due and add folders to changedFolders when their changelist
 * needs work. Retention runs after the storing, and refreshCaches comes last, so that it sees only
 * the folders that retention left.
 */
#include "app/ProcessingPass.h"

#include "backup/SettledExport.h"
#include "backup/VersionFileNames.h"
#include "backup/VersionFolder.h"
#include "backup/VersionStore.h"
#include "foundation/Clock.h"
#include "foundation/FWLocalPaths.h"
#include "foundation/FinalCutProBridge.h"
#include "foundation/Settings.h"
#include "foundation/TildePath.h"
#include "history/ChangelistCache.h"
#include "history/ChangelistCacheFile.h"
#include "platform/diagnostics/Console.h"
#include "platform/text/Format.h"
#include "platform/files/ResolvedPath.h"
#include "retention/BackupManager.h"
#include "retention/FileModificationDate.h"
#include "support/FWException.h"
#include "support/FWLog.h"
#include "watch/WatchList.h"
#include "watch/WatchListKeys.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

namespace reelkeep {

using platform::PlistArray;
using platform::PlistDictionary;
using platform::PlistValue;

namespace {

// A save older than this is not the one that started the pass.
constexpr std::chrono::seconds kRecentSave{60};
// How long an export file must stay unchanged before its editor counts as done writing it.
constexpr std::chrono::milliseconds kExportQuietTime{1000};

// The watch list of the settings, converted first when it is still in the old format of plain paths.
std::optional<PlistArray> watchList(const PlistDictionary& settings)
{
    // A missing list, a value of another type and an empty list all come out as none, which ends
    // the pass.
    const PlistValue* list = platform::valueForKey(settings, WatchListKeys::kFileList);
    if (!list || !list->asArray() || list->asArray()->empty())
        return std::nullopt;
    // The first entry decides for the whole list: a string there marks the old format, anything
    // else is returned as it is.
    if (!list->asArray()->front().isString())
        return *list->asArray();
    std::optional<PlistArray> converted = WatchList::convertOldListFormat(*list->asArray());
    if (!converted || converted->empty())
        return std::nullopt;
    return converted;
}

// An entry that is not a dictionary, or lacks the key, yields an empty string.
std::string entryText(const PlistValue& entry, const char* key)
{
    const PlistDictionary* fields = entry.asDictionary();
    return fields ? platform::stringForKey(*fields, key, "") : std::string();
}

// Any integer other than 0 marks an export file; an entry without the key is an editor project.
bool isExportEntry(const PlistValue& entry)
{
    const PlistDictionary* fields = entry.asDictionary();
    return fields && platform::integerForKey(*fields, WatchListKeys::kExportFile, 0) != 0;
}

} // namespace

void ProcessingPass::processProjects(Progress& progress)
{
    FWException::guard("-[AppController processProjects]", [&] { process(progress); });
}

void ProcessingPass::process(Progress& progress)
{
    FWLog::appendLog("Processing projects...");
    // Read once per pass, so the watch list and the storage path come from the same state of the
    // settings.
    const std::optional<PlistDictionary> settings = m_parts.settingsFile.dictionary();
    if (!settings)
        return;
    const std::optional<PlistArray> list = watchList(*settings);
    if (!list)
        return;

    const std::string storageRoot = storagePathFromSettings(*settings);
    std::vector<std::string> changedFolders;
    std::vector<EditorProject> editorProjects;
    // Says that an export entry exists, not that a version of it was stored.
    bool exportFilesWatched = false;
    for (const PlistValue& entry : *list) {
        const std::string path = expandTildeInPath(entryText(entry, WatchListKeys::kPath));
        if (isExportEntry(entry)) {
            exportFilesWatched = true;
            storeExportFile(path, storageRoot, changedFolders);
        } else {
            // Collected rather than stored at once, so that the editor is asked for its open
            // projects a single time.
            editorProjects.push_back({path, entryText(entry, WatchListKeys::kSelectedUUID)});
        }
    }
    const bool editorHasProjects = storeEditorProjects(editorProjects, storageRoot, changedFolders);
    // One watched export file is enough to carry on, even when the editor has nothing open.
    if (!editorHasProjects && !exportFilesWatched)
        return;

    m_parts.backupManager.manageBackups(progress);
    refreshCaches(changedFolders, progress);
}

bool ProcessingPass::storeEditorProjects(const std::vector<EditorProject>& projects, const std::string& storageRoot,
                                         std::vector<std::string>& changedFolders)
{
    // A list of export files alone has nothing to ask the editor.
    if (projects.empty())
        return false;
    const std::optional<std::vector<std::string>> openProjects = m_parts.finalCutPro.listOfOpenFCPProjects();
    // No answer and an empty answer are treated alike: nothing from the editor is stored in this
    // pass.
    if (!openProjects || openProjects->empty())
        return false;
    for (const EditorProject& project : projects) {
        // The editor names its projects by their resolved paths; a watched path may go through a link.
        if (!platform::containsResolvedPath(*openProjects, project.path))
            continue;
        const std::string versionFolder = versionFolderForProject(storageRoot, project.path);
        const std::optional<NextVersion> next = nextVersion(project.path, versionFolder);
        // No new version is due, but the newest one may still lack its XML, which can be fetched
        // while the project is open. Its folder is noted only if that changed something worth
        // comparing.
        if (!next) {
            if (completeNewestVersion(project.path, versionFolder, project.uuid))
                changedFolders.push_back(versionFolder);
            continue;
        }
        m_parts.versionStore.backupProject(project.path, versionFolder, next->number, project.uuid);
        // A first version has nothing to compare with: its cache is built when the window opens it.
        if (next->followsStoredVersion)
            changedFolders.push_back(versionFolder);
    }
    // True means that the editor has projects open, even if none of them is watched or was stored.
    return true;
}

void ProcessingPass::storeExportFile(const std::string& exportPath, const std::string& storageRoot,
                                     std::vector<std::string>& changedFolders)
{
    const std::string versionFolder = versionFolderForProject(storageRoot, exportPath);
    // Asked before the file is read, so an export without a new save does not cost the quiet time
    // of 1000 milliseconds.
    const std::optional<NextVersion> next = nextVersion(exportPath, versionFolder);
    if (!next)
        return;
    const SettledExport settled = readSettledExport(exportPath, kExportQuietTime);
    if (settled.failure) {
        FWLog::appendLog("Skipping export file %@ - %@", exportPath, *settled.failure);
        return;
    }
    // Stores the data and save date that the settled read delivered, not a second reading of the
    // file.
    if (m_parts.versionStore.backupExportFile(exportPath, versionFolder, next->number, settled.data, settled.savedAt) &&
        next->followsStoredVersion)
        changedFolders.push_back(versionFolder);
}

// Decides whether a save deserves a version and under which number. None means that the newest
// stored version stands, or that a date could not be read.
std::optional<ProcessingPass::NextVersion> ProcessingPass::nextVersion(const std::string& projectPath,
                                                                       const std::string& versionFolder) const
{
    const std::optional<std::string> newest = newestVersionFileName(versionFolder);
    // With nothing stored yet, version 1 is due however old the save is.
    if (!newest)
        return NextVersion{1, false};
    const auto saved = fileModificationDate(projectPath);
    const auto stored = fileModificationDate(appendingPathComponent(versionFolder, *newest));
    if (!saved || !stored)
        return std::nullopt;
    // Strictly newer: equal dates mean that this save is already stored.
    const bool newerThanStored = *saved > *stored;
    // The difference is negative for a past save. One made 20 seconds ago gives -20, which is
    // above -60 and counts; one made exactly 60 seconds ago does not.
    const bool savedJustNow = *saved - m_parts.clock.now() > -kRecentSave;
    if (!newerThanStored || !savedJustNow)
        return std::nullopt;
    // Counts on from the newest file, so after version 7 comes 8, whatever gaps lie below it.
    return NextVersion{versionNumberOfFile(*newest) + 1, true};
}

// Fetches the XML that the newest version lacks, provided the open project is still the one that
// was stored. Returns true only when the changelist needs a refresh as well.
bool ProcessingPass::completeNewestVersion(const std::string& projectPath, const std::string& versionFolder,
                                           const std::string& uuid)
{
    const std::optional<std::string> newest = newestVersionFileName(versionFolder);
    if (!newest)
        return false;
    const int number = versionNumberOfFile(*newest);
    // The date is compared with the stored project copy of that number, which need not be the file
    // that newestVersionFileName returned.
    const std::string copy =
        appendingPathComponent(versionFolder, projectCopyName(versionBaseName(projectPath), number));
    const auto saved = fileModificationDate(projectPath);
    const auto stored = fileModificationDate(copy);
    // Saved again since, the open project is no longer that version and its XML would not be either.
    if (!saved || !stored || *saved != *stored)
        return false;
    // The first version has no changelist to bring up to date.
    return m_parts.versionStore.backupMissingXML(projectPath, versionFolder, number, uuid) && number > 1;
}

void ProcessingPass::refreshCaches(const std::vector<std::string>& changedFolders, Progress& progress)
{
    // Without the folder no cache could be written, so the refresh stops here; the versions stored
    // before it remain.
    if (const platform::Outcome created = ChangelistCacheFile::createCachesFolder(); !created) {
        platform::consoleLog(platform::stringWithFormat("Unable to create cache folder: %@", created.failure().text()));
        return;
    }
    // programVersion is none when the program does not run from its own bundle, and then no cache
    // is refreshed.
    if (!m_parts.programVersion)
        return;
    for (const std::string& versionFolder : changedFolders) {
        // A folder whose state cannot be read is skipped like a missing one, and the loop goes on
        // with the rest.
        std::error_code ignored;
        if (!std::filesystem::is_directory(versionFolder, ignored))
            continue; // retention took the whole project
        // The cache stamps and writes itself when the refresh changed it.
        m_parts.changelistCache.cacheForProject(versionFolder, progress);
    }
}

} // namespace reelkeep
