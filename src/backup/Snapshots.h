#pragma once

#include <mutex>
#include <optional>
#include <string>

namespace reelkeep {

class FWProject;
class Settings;
class VersionStore;
class WindowBridge;

// Snapshots the user asks for: the next version of a project, stored at once whether or not it
// changed, with the XML export forced and Final Cut Pro allowed to start for it. Called on worker
// threads, one per request; runs are serialised so that quick requests get consecutive numbers.
// The window's snapshot indicator turns while a run lasts.
class Snapshots {
public:
    // settingsFile is read directly at every snapshot, whichever mode the program runs in.
    Snapshots(const Settings& settingsFile, VersionStore& versionStore, WindowBridge& window);
    Snapshots(const Snapshots&) = delete;
    Snapshots& operator=(const Snapshots&) = delete;

    // The project's path with its chosen sequence.
    void takeSnapshotForProject(const FWProject& project);
    // uuid "" snapshots the whole project.
    void takeSnapshot(const std::string& projectPath, const std::string& uuid);

    // An export file's snapshot: the file as it is now, when it is XMEML.
    void takeSnapshotOfExportFile(const std::string& exportPath);

private:
    void storeNextVersion(const std::string& projectPath, const std::string& uuid);
    void storeExportFile(const std::string& exportPath);
    std::optional<std::string> versionFolderFor(const std::string& path) const;

    const Settings& m_settingsFile;
    VersionStore& m_versionStore;
    WindowBridge& m_window;
    std::mutex m_lock;
};

} // namespace reelkeep
