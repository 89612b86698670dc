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

    FWProject(const FWProject&) = delete;
    FWProject& operator=(const FWProject&) = delete;

    std::string projectPath() const;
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
    explicit FWProject(std::string path) : m_projectPath(std::move(path)) {}

    mutable std::mutex m_lock;
    std::string m_projectPath;
    SequenceMenu m_sequencePopup;
    std::optional<std::string> m_selectedUUID;
};

} // namespace reelkeep
