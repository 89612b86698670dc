#pragma once

#include "platform/plist/PlistValue.h"
#include "watch/FWProject.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace reelkeep {

class Settings;
class WindowBridge;

// Whether a change of the watch list reached the settings file, and why not.
struct WatchListSave {
    bool saved = true;
    std::string reason; // "<settings file>: <why>"
};

// The watched projects as the window shows them, kept in step with `filelist` of the settings:
// every change is saved at once. Each change reads `filelist` as stored, edits it and writes it back
// under the list's lock and the settings file's lock, so that no other writer (another process
// included) loses a project in between. A change that cannot be saved is shown in an alert and
// leaves the list as it was.
class WatchList {
public:
    using Files = std::vector<std::shared_ptr<FWProject>>;
    // Opens the sequence dialog for a project (the window's sequence chooser).
    using SequenceDialogOpener = std::function<void(const std::shared_ptr<FWProject>&)>;

    // Projects this large are better backed up one sequence at a time.
    static constexpr std::uintmax_t kLargeProjectSize = 31457280;

    WatchList(Settings& settings, WindowBridge& window);

    void setSequenceDialogOpener(SequenceDialogOpener opener);

    // The list as it is now.
    Files fileArray() const;

    // Rebuilds the list from `filelist`; a list in the old format is saved again in the current one.
    void populateWatchFiles();
    // Writes the list to `filelist`; each project's selected menu item becomes its chosen sequence.
    WatchListSave saveWatchList();
    // Adds a project (path as stored, normally with "~") unless it is already listed.
    WatchListSave addFileToList(const std::string& path);
    // Adds every project file of the folder tree; stops at the first that cannot be saved.
    WatchListSave addFilesInDirectoryToList(const std::string& folder);
    // Removes the projects at these rows of the list.
    WatchListSave removeFilesFromList(const std::set<std::size_t>& rows);
    // Removes the first project whose file name is the name; when the project's path ("~" expanded)
    // is known, that project, since several of one name may be listed.
    WatchListSave removeWatchFileForProjectName(const std::string& name,
                                                const std::optional<std::string>& projectPath = std::nullopt);

    // Rewrites an old-format list (plain paths) in the settings file as dictionaries holding only
    // `path` and returns the new list; none when the settings file cannot be read.
    static std::optional<platform::PlistArray> convertOldListFormat(const platform::PlistArray& paths);
    // The paths with "~" expanded, without repeats, in list order.
    static std::vector<std::string> expandPaths(const Files& projects);
    static std::vector<std::string> expandPaths(const std::vector<std::string>& paths);

private:
    // Under both locks: the stored list, edited by change (which answers whether to write it), and
    // written back; the in-memory list becomes the stored one. Call with m_lock held.
    WatchListSave changeStoredList(const std::function<bool(Files&)>& change);
    // The stored list as projects, reusing the shown project of each path.
    static Files projectsFromStoredList(const platform::PlistValue* list, const Files& shown);
    void reportUnsaved(const WatchListSave& save);
    void finishRemoval(const WatchListSave& save);
    void adviseOnSize(const std::shared_ptr<FWProject>& project);

    Settings& m_settings;
    WindowBridge& m_window;
    SequenceDialogOpener m_openSequenceDialog;

    mutable std::mutex m_lock;
    Files m_files;
};

} // namespace reelkeep
