/*
 * Prunes backups by the user's retention rules. Each folder directly under the storage path counts
 * as one project: its files are listed with their dates, the policy picks the ones to go, and the
 * remover takes them away. The same choice can also be asked for one folder without removing
 * anything. Both ways read the settings afresh on each call and share the file listing, so they
 * apply the same exclusions.
 */
#include "retention/BackupManager.h"

#include "foundation/FWLocalPaths.h"
#include "foundation/Settings.h"
#include "platform/files/FileManager.h"
#include "retention/BackupRemover.h"
#include "foundation/Clock.h"
#include "foundation/Progress.h"
#include "history/VersionMarks.h"
#include "retention/FileModificationDate.h"
#include "support/FWException.h"
#include "support/FWLog.h"

#include <filesystem>
#include <set>

namespace reelkeep {

namespace {

// The marks file and its lock hold the user's words, not a version: never a file to prune.
bool isMarksFile(const std::string& name) { return name.starts_with(VersionMarks::kFileName); }

} // namespace

BackupManager::BackupManager(Settings& settings, BackupRemover& remover, const Clock& clock, WeekCalendar calendar)
    : m_settings(settings), m_remover(remover), m_clock(clock), m_calendar(calendar)
{
}

void BackupManager::manageBackups(Progress& progress)
{
    FWException::guard("-[AppController manageBackups]", [&] {
        const RetentionSettings rules = RetentionSettings::fromDictionary(m_settings.dictionary());
        if (!rules.manageBackups)
            return;
        FWLog::appendLog("Starting backup management");
        // One policy, with one reading of the clock, serves the whole run, so all projects are
        // judged against the same moment.
        const RetentionPolicy policy(rules, m_clock.now(), m_calendar);
        for (const std::string& name : platform::FileManager::contentsOfDirectory(rules.storagePath)) {
            // Cancelling is noticed only between entries; the removals of a project already begun
            // are carried through.
            if (progress.progressCancelled())
                return;
            const std::string versionFolder = appendingPathComponent(rules.storagePath, name);
            // With an error code the check does not throw: an entry that cannot be examined is
            // skipped like a plain file.
            std::error_code ignored;
            if (!std::filesystem::is_directory(versionFolder, ignored))
                continue;
            for (const std::string& path : policy.removalsForProject(filesOfProject(versionFolder)))
                m_remover.removeBackup(path, rules.removalType);
        }
    });
}

// No value means backup management is switched off, while an empty list means it is on and nothing
// has to go.
std::optional<std::vector<std::string>> BackupManager::removalsForFolder(const std::string& versionFolder) const
{
    const RetentionSettings rules = RetentionSettings::fromDictionary(m_settings.dictionary());
    if (!rules.manageBackups)
        return std::nullopt;
    return RetentionPolicy(rules, m_clock.now(), m_calendar).removalsForProject(filesOfProject(versionFolder));
}

std::vector<BackupFile> BackupManager::filesOfProject(const std::string& versionFolder) const
{
    // A kept version's files are left out, so they are neither removed nor counted by any cap.
    const std::set<std::string> kept = VersionMarks::keptVersions(versionFolder);
    std::vector<BackupFile> files;
    for (const std::string& name : platform::FileManager::contentsOfDirectory(versionFolder)) {
        // Hidden files, the marks file and its lock, and the files of kept versions never reach
        // the policy, so it cannot choose them for removal.
        if (name.front() == '.' || isMarksFile(name) || kept.contains(VersionMarks::versionKeyOfFileName(name)))
            continue;
        // A file whose date cannot be read is logged but stays in the list without a date, leaving
        // its treatment to the policy.
        BackupFile file{appendingPathComponent(versionFolder, name), std::nullopt};
        if (const auto date = fileModificationDate(file.path))
            file.modificationDate = *date;
        else
            FWLog::appendLog("Unable to get attributes for file %@: %@", file.path, date.failure().text());
        files.push_back(std::move(file));
    }
    return files;
}

} // namespace reelkeep
