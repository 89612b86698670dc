#pragma once

#include "foundation/VersionRecord.h"

#include <optional>
#include <string>
#include <vector>

namespace reelkeep {

class ChangelistCache;
class Progress;
class Settings;
class VersionStore;
class WatchList;
class WindowBridge;

// XML made afterwards for versions stored without it: Final Cut Pro opens the stored copy itself
// and exports its XML beside it, and the changelists are brought up to date. Runs on the caller's
// thread (the window starts a worker) and reports through the progress, on the main thread.
class StoredVersionXML {
public:
    StoredVersionXML(WindowBridge& window, WatchList& watchList, VersionStore& store, ChangelistCache& cache,
                     Settings& settings);

    // One version; returns the version folder, whose list should then be refreshed.
    std::string generateFCPProjectXMLOnThread(const VersionRecord& record, Progress& progress);
    // Every version of the list without XML, until cancelled between two versions. The folder of the
    // last version taken up, to refresh; none when there were no versions or Cancel came first.
    std::optional<std::string> generateXMLForAll(const std::vector<VersionRecord>& versions, Progress& progress);

    // Below Final Cut Pro 7 there is no autosave: the setting is switched off.
    void checkForFCP7();
    static std::optional<std::string> fcpBundlePath();

private:
    // The chosen sequence of the first watched project whose file name is the version folder's name;
    // "" (the whole project) without one.
    std::string selectedUUIDForVersionFile(const std::string& file);
    void backUpAgain(const std::string& file, int number, const std::string& uuid, Progress& progress);
    void onMainThread(Progress& progress, void (Progress::*request)());

    WindowBridge& m_window;
    WatchList& m_watchList;
    VersionStore& m_store;
    ChangelistCache& m_cache;
    Settings& m_settings;
};

} // namespace reelkeep
