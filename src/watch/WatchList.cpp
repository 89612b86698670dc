/*
 * Keeps the watched projects in memory in step with the list in the settings file. Changes made
 * through an object pass to changeStoredList as a callback: the stored array is turned into
 * project objects, the callback edits them, and the result goes back as dictionaries. Only then
 * does m_files take the new list, so a failed write leaves it alone. The public changes run inside
 * FWException::guard and hold m_lock just for this step; alerts and reloads come after the lock is
 * released.
 */
#include "watch/WatchList.h"

#include "foundation/Settings.h"
#include "foundation/WindowBridge.h"
#include "platform/files/PathNames.h"
#include "support/FWException.h"
#include "support/FWLog.h"
#include "foundation/ProjectFileSearch.h"
#include "foundation/TildePath.h"
#include "watch/WatchListKeys.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace reelkeep {

using platform::PlistArray;
using platform::PlistDictionary;
using platform::PlistValue;

namespace {

// Why a change failed when an exception ended it.
constexpr const char* kUnexpectedFailure = "the change was cut short by an error (see the log)";

using WatchListKeys::kExportFile;
using WatchListKeys::kFileList;
using WatchListKeys::kPath;
using WatchListKeys::kSelectedUUID;
using WatchListKeys::kSequences;

std::shared_ptr<FWProject> projectFromEntry(const PlistDictionary& entry)
{
    // An entry without the flag reads as 0 and so as an ordinary project. Export files return
    // here, before any sequences or selection are read, since they have none to choose from.
    if (platform::integerForKey(entry, kExportFile, 0) != 0)
        return FWProject::exportFileWithPath(platform::stringForKey(entry, kPath, ""));
    std::vector<SequenceEntry> sequences;
    if (const PlistValue* list = platform::valueForKey(entry, kSequences); list && list->isArray()) {
        for (const PlistValue& value : *list->asArray()) {
            if (auto sequence = SequenceEntry::fromValue(value))
                sequences.push_back(*sequence);
        }
    }
    auto project = FWProject::projectWithPath(platform::stringForKey(entry, kPath, ""), sequences);
    const PlistValue* selected = platform::valueForKey(entry, kSelectedUUID);
    project->selectSequenceWithUUID(selected && selected->isString() ? std::optional(*selected->asString())
                                                                     : std::nullopt);
    return project;
}

PlistArray listFromProjects(const WatchList::Files& files)
{
    PlistArray list;
    for (const auto& project : files) {
        // The menu supplies what is stored: its items with a UUID become the sequence list and its
        // selected item becomes the choice. "Entire Project" carries no UUID, so the project then
        // gets none and the entry an empty string.
        const SequenceMenu menu = project->sequencePopup();
        PlistArray sequences;
        for (const SequenceEntry& sequence : menu.sequences())
            sequences.emplace_back(sequence.toDictionary());
        const std::optional<std::string> selected = menu.selectedItem().uuid;
        project->setSelectedUUID(selected);
        PlistDictionary entry{
            {kSequences, std::move(sequences)},
            {kSelectedUUID, selected.value_or("")},
            {kPath, project->projectPath()},
        };
        if (project->isExportFile())
            entry.emplace(kExportFile, true);
        list.emplace_back(std::move(entry));
    }
    return list;
}

} // namespace

WatchList::WatchList(Settings& settings, WindowBridge& window) : m_settings(settings), m_window(window) {}

void WatchList::setSequenceDialogOpener(SequenceDialogOpener opener) { m_openSequenceDialog = std::move(opener); }

WatchList::Files WatchList::fileArray() const
{
    std::lock_guard lock(m_lock);
    return m_files;
}

void WatchList::populateWatchFiles()
{
    FWException::guard("-[AppController populateWatchFiles]", [&] {
        FWLog::appendLog("Populating watch files...");
        const auto settings = m_settings.dictionary();
        const PlistValue* list = settings ? platform::valueForKey(*settings, kFileList) : nullptr;
        const bool oldFormat = list && list->isArray() &&
                               std::any_of(list->asArray()->begin(), list->asArray()->end(),
                                           [](const PlistValue& element) { return element.isString(); });

        // Held across both steps below, because changeStoredList expects its caller to own the
        // lock and one thread cannot lock a std::mutex twice.
        std::lock_guard lock(m_lock);
        m_files = projectsFromStoredList(list, {}); // rebuilt from the file
        // The callback edits nothing. Reading turns each path string into a project and writing
        // turns each project into a dictionary, which is the whole conversion.
        if (oldFormat)
            changeStoredList([](Files&) { return true; });
    });
}

WatchList::Files WatchList::projectsFromStoredList(const PlistValue* list, const Files& shown)
{
    Files files;
    if (!list || !list->isArray())
        return files;
    for (const PlistValue& element : *list->asArray()) {
        std::shared_ptr<FWProject> project;
        if (const std::string* path = element.asString())
            project = FWProject::projectWithPath(*path, {});
        else if (const PlistDictionary* entry = element.asDictionary())
            project = projectFromEntry(*entry);
        else
            continue;
        // A project the window already shows keeps its object, and with it the sequence pop-up.
        const auto same = std::find_if(shown.begin(), shown.end(), [&](const auto& listed) {
            return listed->projectPath() == project->projectPath();
        });
        // For a path already shown, the object just built is thrown away, so the stored sequences
        // and selection give way to those in the shown menu.
        files.push_back(same != shown.end() ? *same : project);
    }
    return files;
}

WatchListSave WatchList::changeStoredList(const std::function<bool(Files&)>& change)
{
    Files files;
    const platform::Outcome saved = m_settings.updateValues([&](PlistDictionary& stored) {
        files = projectsFromStoredList(platform::valueForKey(stored, kFileList), m_files);
        // A false answer leaves the settings unwritten. As long as no failure is reported, m_files
        // still takes the list just read, and with it whatever other writers have changed.
        if (!change(files))
            return false;
        FWLog::appendLog("Saving watch list...");
        stored[kFileList] = listFromProjects(files);
        return true;
    });
    if (!saved) {
        FWLog::appendLog("Error: Unable to save watch list");
        return {false, saved.failure().text()};
    }
    // Reached only when no failure was reported. An exception from the callback skips this line
    // too, so m_files keeps its former projects.
    m_files = std::move(files);
    return {};
}

void WatchList::reportUnsaved(const WatchListSave& save)
{
    // An exception has been reported by FWException already.
    if (save.saved || save.reason == kUnexpectedFailure)
        return;
    AlertRequest request;
    request.messageText = "Unable to save watch list";
    request.informativeText = save.reason + ". The watch list stays as it was.";
    request.defaultButton = "OK";
    m_window.showAlert(request);
}

WatchListSave WatchList::saveWatchList()
{
    // Stands until changeStoredList returns. When an exception ends the guarded block, this value
    // survives, and reportUnsaved knows it by its reason and shows no second message.
    WatchListSave save{false, kUnexpectedFailure};
    FWException::guard("-[AppController saveWatchList]", [&] {
        std::lock_guard lock(m_lock);
        // The stored list decides which projects there are; the shown ones bring their sequences.
        save = changeStoredList([](Files&) { return true; });
    });
    reportUnsaved(save);
    return save;
}

WatchListSave WatchList::addFileToList(const std::string& path)
{
    WatchListSave save{false, kUnexpectedFailure};
    std::shared_ptr<FWProject> added;
    FWException::guard("-[AppController addFileToList:]", [&] {
        std::lock_guard lock(m_lock);
        save = changeStoredList([&](Files& files) {
            // Paths are compared as stored text, without expanding "~", so callers have to pass
            // the same spelling the list uses.
            const bool listed = std::any_of(files.begin(), files.end(),
                                            [&](const auto& project) { return project->projectPath() == path; });
            if (listed)
                return false;
            FWLog::appendLog("Adding project %@ to list...", path);
            // The file check gets the expanded path, while the entry keeps the path as it was
            // passed in.
            const std::string file = expandTildeInPath(path);
            files.push_back(isExportFile(file) ? FWProject::exportFileWithPath(path)
                                               : FWProject::projectWithPath(path, {}));
            added = files.back();
            return true;
        });
    });
    reportUnsaved(save);
    // The callback sets added before the write has succeeded, so the save result is asked first. A
    // path already listed leaves added empty, and then there is neither a reload nor advice on
    // size.
    if (!save.saved || !added)
        return save;
    // The window reads the list back, and the size sheet waits for the user: neither may hold the lock.
    m_window.reloadProjectList();
    adviseOnSize(added);
    return save;
}
void WatchList::adviseOnSize(const std::shared_ptr<FWProject>& project)
{
    // An export has no sequences to choose from.
    if (project->isExportFile())
        return;
    // With an error_code a missing file does not throw; it simply gets no advice. The limit itself
    // counts as large: 31457280 bytes bring up the alert, 31457279 do not.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(expandTildeInPath(project->projectPath()), error);
    if (error || size < kLargeProjectSize)
        return;
    AlertRequest request;
    request.messageText = "This project is quite large";
    request.informativeText = "For greater stability and performance we recommend only backing up the current "
                              "sequence rather than the entire project file.";
    request.defaultButton = "Choose Sequence...";
    request.alternateButton = "Ignore";
    // The answer 1 means the default button. After "Ignore", or when no opener has been set, the
    // project just stays on the list.
    if (m_window.showAlert(request) == 1 && m_openSequenceDialog)
        m_openSequenceDialog(project);
}

WatchListSave WatchList::addFilesInDirectoryToList(const std::string& folder)
{
    WatchListSave save;
    FWException::guard("-[AppController addFilesInDirectoryToList:]", [&] {
        FWLog::appendLog("Adding projects from directory %@...", folder);
        // No lock is held here, because addFileToList takes m_lock itself for each path. Each file
        // is saved on its own, so those added before a failure stay listed. A folder without
        // project files leaves the default result, which counts as saved.
        for (const std::string& path : projectFilesInDirectory(folder)) {
            save = addFileToList(abbreviateWithTildeInPath(path));
            if (!save.saved)
                return;
        }
    });
    return save;
}

WatchListSave WatchList::removeFilesFromList(const std::set<std::size_t>& rows)
{
    WatchListSave save{false, kUnexpectedFailure};
    FWException::guard("-[AppController removeFilesFromList:]", [&] {
        std::lock_guard lock(m_lock);
        // A std::set is sorted, so its last row stands for them all. With 3 projects, the rows 0
        // and 3 throw because 3 is not below 3, and row 0 is not removed either.
        if (!rows.empty() && *rows.rbegin() >= m_files.size())
            throw std::out_of_range(
                platform::stringWithFormat("index %llu beyond bounds [0 .. %llu]", *rows.rbegin(), m_files.size()));
        // Rows are positions in m_files, but the stored list that is read next may have another
        // order or more projects. Paths name the same projects in both.
        std::set<std::string> removed;
        for (std::size_t row : rows)
            removed.insert(m_files[row]->projectPath());
        save = changeStoredList([&](Files& files) {
            std::erase_if(files, [&](const auto& project) { return removed.contains(project->projectPath()); });
            return true;
        });
    });
    finishRemoval(save);
    return save;
}

WatchListSave WatchList::removeWatchFileForProjectName(const std::string& name,
                                                       const std::optional<std::string>& projectPath)
{
    WatchListSave save{false, kUnexpectedFailure};
    FWException::guard("-[AppController removeWatchFileForProjectName:]", [&] {
        FWLog::appendLog("Removing watch file for project %@...", name);
        std::lock_guard lock(m_lock);
        save = changeStoredList([&](Files& files) {
            // Only the first match goes. With ~/A/Film.fcp and ~/B/Film.fcp listed, the name
            // Film.fcp alone removes the first, while the expanded path of the second removes that
            // one. Without a match the list is written back as it was read.
            const auto match = std::find_if(files.begin(), files.end(), [&](const auto& project) {
                return projectPath ? expandTildeInPath(project->projectPath()) == *projectPath
                                   : platform::lastPathComponent(project->projectPath()) == name;
            });
            if (match != files.end())
                files.erase(match);
            return true;
        });
    });
    finishRemoval(save);
    return save;
}

// Call this after m_lock is released: a reload makes the window read the list back, and an alert
// waits for the user.
void WatchList::finishRemoval(const WatchListSave& save)
{
    if (save.saved)
        m_window.reloadProjectList();
    else
        reportUnsaved(save);
}

std::optional<PlistArray> WatchList::convertOldListFormat(const PlistArray& paths)
{
    std::optional<PlistArray> converted;
    FWException::guard("-[AppController convertOldListFormat:]", [&] {
        SettingsFile file;
        if (!file.dictionary())
            return;
        PlistArray list;
        for (const PlistValue& element : paths) {
            if (element.isString())
                list.emplace_back(PlistDictionary{{kPath, element}});
            else if (element.isDictionary())
                list.push_back(element); // already in the current format
        }
        // A failed write is only logged; the caller still receives the converted list. Elements
        // that are neither strings nor dictionaries have been left out of it.
        if (!file.setValue(kFileList, list))
            FWLog::appendLog("Error: Unable to save watch list");
        converted = std::move(list);
    });
    return converted;
}

std::vector<std::string> WatchList::expandPaths(const Files& projects)
{
    std::vector<std::string> paths;
    paths.reserve(projects.size());
    for (const auto& project : projects)
        paths.push_back(project->projectPath());
    return expandPaths(paths);
}

std::vector<std::string> WatchList::expandPaths(const std::vector<std::string>& paths)
{
    std::vector<std::string> expanded;
    for (const std::string& path : paths) {
        // Expanding before comparing makes ~/Film.fcp and the full path of the same file count as
        // one. The linear search keeps the first of them in its place, so list order survives.
        std::string full = expandTildeInPath(path);
        if (std::find(expanded.begin(), expanded.end(), full) == expanded.end())
            expanded.push_back(std::move(full));
    }
    return expanded;
}

} // namespace reelkeep
