#pragma once

#include "foundation/VersionRecord.h"
#include "platform/plist/PlistValue.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace reelkeep {

class Progress;
class VersionRecordSource;
class WindowBridge;

// The per-project changelist caches. Comparing two versions is slow, so each project's version
// records are kept in its cache file and a refresh computes only the versions not recorded yet.
class ChangelistCache {
public:
    // programVersion: the bundle's CFBundleVersion that stamps the files; none rebuilds every cache
    // at every refresh and never stamps one.
    ChangelistCache(WindowBridge& window, VersionRecordSource& records, std::optional<std::string> programVersion);

    // Brings the cache of the version folder up to date and returns it; none on failure or when
    // progress was cancelled. The file is written only when something changed.
    std::optional<platform::PlistDictionary> cacheForProject(const std::string& versionFolder, Progress& progress);
    // The version records of every file of the folder, computed from scratch; none when cancelled.
    std::optional<platform::PlistDictionary> changelistForProject(const std::string& versionFolder, Progress& progress);
    // Recomputes the record of a version's newly generated XML and of the version after it.
    void updateChangelistForItem(const std::string& xmlPath, Progress& progress);
    // Refreshes the cache and hands the version list, newest first, to the version window. Runs on
    // the caller's thread (the window starts a worker for it). None when the cache could not be
    // refreshed; the window's list then stays as it was.
    std::optional<std::vector<VersionRecord>> populateChangeListForProject(const std::string& versionFolder,
                                                                           Progress& progress);
    // Deletes every cache file.
    void invalidateAllCaches();

    // The full computation compares its pairs on this many threads at most; 0, the default, is one
    // per core.
    void setThreadLimit(std::size_t threads) { m_threadLimit = threads; }

private:
    enum class Refresh { Done, Cancelled, Failed };
    // The refresh with its exception guard and memo clean-up around refreshCache.
    Refresh refresh(const std::string& versionFolder, platform::PlistDictionary& cache, Progress& progress);
    Refresh refreshCache(const std::string& versionFolder, platform::PlistDictionary& cache, Progress& progress);
    std::optional<platform::PlistDictionary> computeAllRecords(const std::string& versionFolder, Progress& progress);
    void updateRecords(const std::string& xmlPath, Progress& progress);
    std::optional<std::vector<VersionRecord>> populate(const std::string& versionFolder, Progress& progress);
    bool matchesProgramVersion(const platform::PlistDictionary& cache) const;
    void onMainThread(void (WindowBridge::*request)(), bool wait);
    void onMainThread(Progress& progress, void (Progress::*request)(), bool wait);

    WindowBridge& m_window;
    VersionRecordSource& m_records;
    std::optional<std::string> m_programVersion;
    std::size_t m_threadLimit = 0;
};

} // namespace reelkeep
