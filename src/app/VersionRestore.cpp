/*
 * Restores stored versions over their project and saves copies of them elsewhere. Paths are worked
 * out anew from the settings, the project path and the version number, so no state is kept between
 * calls beyond the three references. A restore checks for problems, stores the current file,
 * closes the project if it is open, stores the chosen version again as the newest, replaces the
 * file and reopens it. The order matters: the project file is overwritten after its content has
 * been found in a stored version, and a failure before that point ends the restore.
 */
#include "app/VersionRestore.h"

#include "backup/VersionFileNames.h"
#include "backup/VersionFolder.h"
#include "backup/VersionStore.h"
#include "foundation/FWLocalPaths.h"
#include "foundation/FinalCutProBridge.h"
#include "foundation/Settings.h"
#include "foundation/TildePath.h"
#include "history/VersionMarks.h"
#include "platform/files/FileManager.h"
#include "platform/files/FileReplacement.h"
#include "platform/files/PathNames.h"
#include "platform/files/ResolvedPath.h"
#include "platform/text/Format.h"
#include "support/FWLog.h"

#include <filesystem>

namespace reelkeep {

namespace fs = std::filesystem;

namespace {

constexpr const char* kNoSuchVersion = "Version %i of %@ is not stored.";
constexpr const char* kOnlyXML = "Version %i of %@ has only its XML. Save a copy of it instead.";
constexpr const char* kUnsavedEdits =
    "%@ has unsaved changes in Final Cut Pro. Save or revert them there, then restore the version again.";
constexpr const char* kNotStored = "The current %@ could not be stored as a new version, so nothing was restored.";
constexpr const char* kNotReplaced = "Unable to put version %i in place of %@: %@";
constexpr const char* kCopyNotSaved = "Unable to save a copy of version %i as %@: %@";

// Looks at the path itself without following a link, so a link whose target is gone still counts
// as existing. A path that cannot be examined counts as absent.
bool exists(const std::string& path)
{
    std::error_code ignored;
    return fs::exists(fs::symlink_status(path, ignored));
}

std::string projectName(const std::string& projectPath) { return platform::lastPathComponent(projectPath); }

} // namespace

VersionRestore::VersionRestore(const Settings& settingsFile, VersionStore& versionStore, FinalCutProBridge& finalCutPro)
    : m_settingsFile(settingsFile), m_versionStore(versionStore), m_finalCutPro(finalCutPro)
{
}

// Unreadable settings act as an empty dictionary, which leaves the choice of storage folder to
// storagePathFromSettings.
std::string VersionRestore::versionFolderOf(const std::string& projectPath) const
{
    const auto settings = m_settingsFile.dictionary().value_or(platform::PlistDictionary{});
    return versionFolderForProject(storagePathFromSettings(settings), projectPath);
}

// The "~" is expanded before the base name is taken, so a path gives the same name in either form.
std::string VersionRestore::projectCopyOf(const std::string& projectPath, int number) const
{
    return appendingPathComponent(versionFolderOf(projectPath),
                                  projectCopyName(versionBaseName(expandTildeInPath(projectPath)), number));
}

std::string VersionRestore::xmlOf(const std::string& projectPath, int number) const
{
    return appendingPathComponent(versionFolderOf(projectPath),
                                  xmlExportName(versionBaseName(expandTildeInPath(projectPath)), number));
}

std::optional<std::string> VersionRestore::problemRestoring(const std::string& projectPath, int number)
{
    const std::string name = projectName(projectPath);
    // A restore needs the project copy; the XML is looked for merely to choose the message, as a
    // version with XML alone can still be saved as a copy.
    if (!exists(projectCopyOf(projectPath, number)))
        return platform::stringWithFormat(exists(xmlOf(projectPath, number)) ? kOnlyXML : kNoSuchVersion, number, name);
    // An editor that gives no answer does not block the restore here; restoreVersion then has the
    // edits saved on closing.
    if (isOpenInFinalCutPro(projectPath) && m_finalCutPro.projectHasUnsavedChanges(projectPath).value_or(false))
        return platform::stringWithFormat(kUnsavedEdits, name);
    return std::nullopt;
}

// With version 7 newest and the project changed since, restoring version 3 stores the current file
// as 8 and version 3 again as 9, so storedNumber is 8 and restoredNumber 9. If the project still
// equals version 7, nothing is stored for it and the numbers are 7 and 8. For a project file that
// is gone, storedNumber stays 0.
VersionRestore::Outcome VersionRestore::restoreVersion(const std::string& given, int number)
{
    const std::string projectPath = expandTildeInPath(given);
    FWLog::appendLog("Restoring version %i of %@", number, projectPath);
    Outcome outcome;
    // Assigns and tests in one step: a problem found here is returned before anything has been
    // changed.
    if ((outcome.problem = problemRestoring(projectPath, number)))
        return outcome;
    // Noted before the project is closed, because afterwards the editor's list would no longer
    // tell whether to open it again.
    const bool wasOpen = isOpenInFinalCutPro(projectPath);
    // A project that is gone is simply put back.
    if (exists(projectPath) && !storeCurrentVersion(projectPath, outcome.storedNumber)) {
        outcome.problem = platform::stringWithFormat(kNotStored, projectName(projectPath));
        return outcome;
    }
    if (wasOpen) {
        // An editor that does not say whether the project has edits saves them: they are then
        // stored below before the file is replaced.
        const bool saveChanges = !m_finalCutPro.projectHasUnsavedChanges(projectPath).has_value();
        m_finalCutPro.closeProject(projectPath, saveChanges);
        // Saving on close may have changed the file since the first store, so it is compared
        // again. If the first store gave 8 and the save altered the content, this one gives 9 and
        // replaces storedNumber.
        if (saveChanges && !storeCurrentVersion(projectPath, outcome.storedNumber)) {
            outcome.problem = platform::stringWithFormat(kNotStored, projectName(projectPath));
            return outcome;
        }
    }
    // The number is set before the file is replaced, so it is filled in even when the replacement
    // fails; problem tells whether the restore succeeded.
    outcome.restoredNumber = storeRestoredVersion(projectPath, number);
    if (platform::Outcome replaced = platform::replaceFileKeepingMode(projectCopyOf(projectPath, number), projectPath);
        !replaced)
        outcome.problem =
            platform::stringWithFormat(kNotReplaced, number, projectName(projectPath), replaced.failure().text());
    // Reached after a failed replacement too, so a project that was open comes back either way.
    if (wasOpen)
        m_finalCutPro.openProject(projectPath);
    return outcome;
}

bool VersionRestore::isOpenInFinalCutPro(const std::string& projectPath)
{
    // Asks for the list of projects only when the editor runs; a list that cannot be had counts as
    // not open.
    if (!m_finalCutPro.isRunning())
        return false;
    const auto open = m_finalCutPro.listOfOpenFCPProjects();
    return open && platform::containsResolvedPath(*open, projectPath);
}

// True when a stored version holds the project file exactly as it is now.
bool VersionRestore::storeCurrentVersion(const std::string& projectPath, int& storedNumber)
{
    const std::string folder = versionFolderOf(projectPath);
    // The next number less one is the newest: next 8 means newest 7. A result of 0 means there is
    // no version to compare with.
    const int newest = nextVersionNumber(folder) - 1;
    if (newest > 0 && platform::filesHaveSameContent(projectPath, projectCopyOf(projectPath, newest))) {
        storedNumber = newest;
        return true;
    }
    storedNumber = newest + 1;
    m_versionStore.backupProject(projectPath, folder, storedNumber, "", false, true);
    // The outcome is judged by comparing the files, so a copy that is incomplete, or a project
    // saved again in the meantime, counts as not stored.
    return platform::filesHaveSameContent(projectPath, projectCopyOf(projectPath, storedNumber));
}

// The chosen version again, as the newest one: its project copy and its XML, marked first so that
// no listing of the new version misses where it came from.
int VersionRestore::storeRestoredVersion(const std::string& projectPath, int number)
{
    // Taken once, before the first copy is made: the copies raise the next number, and the mark,
    // project copy and XML must share one.
    const int restored = nextVersionNumber(versionFolderOf(projectPath));
    VersionMarks::markRestored(versionFolderOf(projectPath), restored, number);
    for (const auto& [from, to] : {std::pair{projectCopyOf(projectPath, number), projectCopyOf(projectPath, restored)},
                                   std::pair{xmlOf(projectPath, number), xmlOf(projectPath, restored)}}) {
        // A version stored without XML has just its project copy to bring over.
        if (!exists(from))
            continue;
        // A failed copy is logged and the loop goes on, so the number is returned in that case as
        // well.
        if (const platform::Outcome copied = platform::FileManager::copyFileAtomically(from, to); !copied)
            FWLog::appendLog("Unable to copy project file %@ to %@: %@", from, to, copied.failure().text());
    }
    return restored;
}

std::optional<std::string> VersionRestore::saveCopyOfVersion(const std::string& projectPath, int number,
                                                             const std::string& destination)
{
    // The project copy is preferred; the XML takes its place when there is no copy, and the second
    // check catches a version that has neither.
    std::string source = projectCopyOf(projectPath, number);
    if (!exists(source))
        source = xmlOf(projectPath, number);
    if (!exists(source))
        return platform::stringWithFormat(kNoSuchVersion, number, projectName(projectPath));
    if (platform::Outcome copied = platform::copyToNewFile(source, destination); !copied)
        return platform::stringWithFormat(kCopyNotSaved, number, destination, copied.failure().text());
    return std::nullopt;
}

} // namespace reelkeep
