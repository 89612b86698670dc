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

using WatchListKeys::kExportFile;
using WatchListKeys::kFileList;
using WatchListKeys::kPath;
using WatchListKeys::kSelectedUUID;
using WatchListKeys::kSequences;

std::shared_ptr<FWProject> projectFromEntry(const PlistDictionary& entry)
{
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

        Files files;
        bool oldFormat = false;
        if (list && list->isArray()) {
            for (const PlistValue& element : *list->asArray()) {
                if (const std::string* path = element.asString()) {
                    files.push_back(FWProject::projectWithPath(*path, {}));
                    oldFormat = true;
                } else if (const PlistDictionary* entry = element.asDictionary()) {
                    files.push_back(projectFromEntry(*entry));
                }
            }
        }

        std::lock_guard lock(m_lock);
        m_files = std::move(files);
        if (oldFormat)
            saveWatchListLocked(m_files);
    });
}

void WatchList::saveWatchList()
{
    FWException::guard("-[AppController saveWatchList]", [&] {
        std::lock_guard lock(m_lock);
        saveWatchListLocked(m_files);
    });
}

void WatchList::saveWatchListLocked(const Files& files)
{
    FWLog::appendLog("Saving watch list...");
    PlistArray list;
    for (const auto& project : files) {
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
    if (!m_settings.setValue(kFileList, std::move(list)))
        FWLog::appendLog("Error: Unable to save watch list");
}

void WatchList::addFileToList(const std::string& path)
{
    std::shared_ptr<FWProject> added;
    FWException::guard("-[AppController addFileToList:]", [&] {
        std::lock_guard lock(m_lock);
        const bool listed = std::any_of(m_files.begin(), m_files.end(),
                                        [&](const auto& project) { return project->projectPath() == path; });
        if (listed)
            return;
        FWLog::appendLog("Adding project %@ to list...", path);
        Files files = m_files;
        const std::string file = expandTildeInPath(path);
        files.push_back(isExportFile(file) ? FWProject::exportFileWithPath(path)
                                           : FWProject::projectWithPath(path, {}));
        m_files = std::move(files);
        saveWatchListLocked(m_files);
        added = m_files.back();
    });
    if (!added)
        return;
    // The window reads the list back, and the size sheet waits for the user: neither may hold the lock.
    m_window.reloadProjectList();
    adviseOnSize(added);
}

void WatchList::adviseOnSize(const std::shared_ptr<FWProject>& project)
{
    // An export has no sequences to choose from.
    if (project->isExportFile())
        return;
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
    if (m_window.showAlert(request) == 1 && m_openSequenceDialog)
        m_openSequenceDialog(project);
}

void WatchList::addFilesInDirectoryToList(const std::string& folder)
{
    FWException::guard("-[AppController addFilesInDirectoryToList:]", [&] {
        FWLog::appendLog("Adding projects from directory %@...", folder);
        for (const std::string& path : projectFilesInDirectory(folder))
            addFileToList(abbreviateWithTildeInPath(path));
    });
}

void WatchList::removeFilesFromList(const std::set<std::size_t>& rows)
{
    const bool removed = FWException::guard("-[AppController removeFilesFromList:]", [&] {
        std::lock_guard lock(m_lock);
        if (!rows.empty() && *rows.rbegin() >= m_files.size())
            throw std::out_of_range(
                platform::stringWithFormat("index %llu beyond bounds [0 .. %llu]", *rows.rbegin(), m_files.size()));
        Files files;
        for (std::size_t row = 0; row < m_files.size(); ++row) {
            if (!rows.contains(row))
                files.push_back(m_files[row]);
        }
        m_files = std::move(files);
        saveWatchListLocked(m_files);
    });
    if (removed)
        m_window.reloadProjectList();
}

void WatchList::removeWatchFileForProjectName(const std::string& name)
{
    const bool done = FWException::guard("-[AppController removeWatchFileForProjectName:]", [&] {
        FWLog::appendLog("Removing watch file for project %@...", name);
        std::lock_guard lock(m_lock);
        Files files = m_files;
        const auto match = std::find_if(files.begin(), files.end(), [&](const auto& project) {
            return platform::lastPathComponent(project->projectPath()) == name;
        });
        if (match != files.end())
            files.erase(match);
        m_files = std::move(files);
        saveWatchListLocked(m_files);
    });
    if (done)
        m_window.reloadProjectList();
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
        std::string full = expandTildeInPath(path);
        if (std::find(expanded.begin(), expanded.end(), full) == expanded.end())
            expanded.push_back(std::move(full));
    }
    return expanded;
}

} // namespace reelkeep
