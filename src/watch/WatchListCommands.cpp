/*
 * Joins changes of the watch list to the launchd jobs built from it. A removal goes to the list
 * first, and the jobs are rewritten only once it is saved, so they do not run ahead of the
 * settings. The second operation starts from the watcher job on disk and rewrites it when it no
 * longer fits the files there.
 */
#include "watch/WatchListCommands.h"

#include "platform/plist/PropertyList.h"
#include "support/FWException.h"
#include "support/FWLog.h"
#include "watch/FWLaunchd.h"
#include "watch/JobDictionaries.h"
#include "watch/LaunchdJobs.h"
#include "watch/WatchList.h"

#include <filesystem>

namespace reelkeep {

WatchListCommands::WatchListCommands(WatchList& watchList, LaunchdJobs& jobs) : m_watchList(watchList), m_jobs(jobs) {}

void WatchListCommands::removeFile(const std::set<std::size_t>& selectedRows)
{
    if (selectedRows.empty())
        return;
    if (!m_watchList.removeFilesFromList(selectedRows).saved)
        return;
    m_jobs.generateLaunchdPlist();
    m_jobs.generateProjectWatcherPlist();
}

void WatchListCommands::repopulateWatchFiles()
{
    FWException::guard("-[AppController repopulateWatchFiles]", [&] {
        FWLog::appendLog("Repopulating watch files...");
        const auto file = FWLaunchd::jobFile(JobNames::kWatcher, true, true);
        const auto job = file ? platform::PropertyList::readFile(*file) : std::nullopt;
        const platform::PlistValue* watchPaths = job ? job->find("WatchPaths") : nullptr;
        if (!watchPaths || !watchPaths->isArray()) {
            // A watcher lost (or left unreadable) by a run that was cut short would otherwise keep
            // automatic backups off until the window is opened.
            if (m_jobs.watcherWanted())
                m_jobs.generateLaunchdPlist();
            return;
        }
        for (const platform::PlistValue& path : *watchPaths->asArray()) {
            std::error_code ignored;
            // The error_code overload returns false instead of throwing, so a path that cannot be
            // examined counts as gone. One such path is enough, since the whole job is rewritten.
            if (!std::filesystem::exists(path.stringValue(), ignored)) {
                m_jobs.generateLaunchdPlist();
                return;
            }
        }
    });
}

} // namespace reelkeep
