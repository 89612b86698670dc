#pragma once

#include "platform/process/ChildProcess.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace launchd {

// Watches the paths of jobs with inotify. Each path is watched through its folder and matched by
// name, so a save that replaces the file by a rename is seen like a write in place, and a file that
// is deleted and made again stays watched. A path that is a folder also reports changes inside it.
class PathWatcher {
public:
    PathWatcher(); // throws std::system_error when inotify is not available
    int fd() const { return m_inotify.get(); }

    // Watches these paths for the label instead of the ones it had. A folder that stays watched
    // keeps its watch, so that a change it reported and nobody read yet still counts.
    void replace(const std::string& label, const std::vector<std::string>& paths);
    void removeAll(const std::string& label) { replace(label, {}); }

    // Reads the pending events; the labels whose paths were written, replaced, created, deleted
    // or had their attributes changed.
    std::set<std::string> takeChanges();
    // Watches folders that could not be watched yet: missing ones, or ones deleted since.
    void rearm();

private:
    struct Entry {
        std::string label;
        std::string folder;
        std::string name; // empty: anything inside the folder
    };

    void add(const std::string& label, const std::string& path);
    void arm(const std::string& folder);
    void disarm(const std::string& folder);

    platform::UniqueFd m_inotify;
    std::vector<Entry> m_entries;
    std::map<std::string, int> m_watchOfFolder; // -1 while the folder cannot be watched
    std::map<int, std::string> m_folderOfWatch;
};

} // namespace launchd
