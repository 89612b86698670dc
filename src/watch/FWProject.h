#pragma once

#include "watch/SequenceMenu.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace reelkeep {

// One watched project of the window's list: its path as stored (it may begin with "~"), its
// sequence menu and the sequence chosen for backup. Shared between the list, the window and the
// sequence loader, so every accessor locks.
class FWProject {
public:
    // A project with the menu filled from the sequences and no chosen sequence.
    static std::shared_ptr<FWProject> projectWithPath(std::string path, const std::vector<SequenceEntry>& sequences);
    // An XMEML file written by an editor, stored as it is: it has no sequences and no editor is asked.
    static std::shared_ptr<FWProject> exportFileWithPath(std::string path);

    FWProject(const FWProject&) = delete;
    FWProject& operator=(const FWProject&) = delete;

    std::string projectPath() const;
    bool isExportFile() const { return m_exportFile; }
    SequenceMenu sequencePopup() const;
    // None: the whole project is backed up.
    std::optional<std::string> selectedUUID() const;
    void setSelectedUUID(std::optional<std::string> uuid);

    // Rebuilds the menu from the sequences.
    void populateSequences(const std::vector<SequenceEntry>& sequences);
    // Selects the menu item of that sequence and makes it the chosen one; without such an item
    // "Entire Project" is selected and nothing is chosen.
    void selectSequenceWithUUID(const std::optional<std::string>& uuid);
    // The user's pick in the pop-up; it becomes the chosen sequence when the list is saved.
    void selectMenuItemAtIndex(std::size_t index);

private:
    FWProject(std::string path, bool exportFile) : m_projectPath(std::move(path)), m_exportFile(exportFile) {}

    mutable std::mutex m_lock;
    std::string m_projectPath;
    const bool m_exportFile;
    SequenceMenu m_sequencePopup;
    std::optional<std::string> m_selectedUUID;
};

} // namespace reelkeep
