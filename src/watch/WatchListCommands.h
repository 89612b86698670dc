#pragma once

#include <cstddef>
#include <set>

namespace reelkeep {

class LaunchdJobs;
class WatchList;

// The watch-list changes that rewrite the launchd jobs themselves.
class WatchListCommands {
public:
    WatchListCommands(WatchList& watchList, LaunchdJobs& jobs);

    // Removes the projects at the selected rows of the list and rewrites the jobs; stored versions
    // stay. Does nothing without a selection.
    void removeFile(const std::set<std::size_t>& selectedRows);
    // Rewrites the watcher from the watch list when one of the files it watches has gone, or when
    // the watcher's file is missing or damaged while the watch list wants it.
    void repopulateWatchFiles();

private:
    WatchList& m_watchList;
    LaunchdJobs& m_jobs;
};

} // namespace reelkeep
