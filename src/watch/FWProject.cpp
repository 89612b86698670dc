#include "watch/FWProject.h"

namespace reelkeep {

std::shared_ptr<FWProject> FWProject::projectWithPath(std::string path, const std::vector<SequenceEntry>& sequences)
{
    std::shared_ptr<FWProject> project(new FWProject(std::move(path), false));
    project->populateSequences(sequences);
    return project;
}

std::shared_ptr<FWProject> FWProject::exportFileWithPath(std::string path)
{
    std::shared_ptr<FWProject> project(new FWProject(std::move(path), true));
    project->populateSequences({});
    return project;
}

std::string FWProject::projectPath() const
{
    std::lock_guard lock(m_lock);
    return m_projectPath;
}

SequenceMenu FWProject::sequencePopup() const
{
    std::lock_guard lock(m_lock);
    return m_sequencePopup;
}

std::optional<std::string> FWProject::selectedUUID() const
{
    std::lock_guard lock(m_lock);
    return m_selectedUUID;
}

void FWProject::setSelectedUUID(std::optional<std::string> uuid)
{
    std::lock_guard lock(m_lock);
    m_selectedUUID = std::move(uuid);
}

void FWProject::populateSequences(const std::vector<SequenceEntry>& sequences)
{
    std::lock_guard lock(m_lock);
    // The chosen UUID is left alone here; selectSequenceWithUUID() brings menu and choice back
    // together.
    m_sequencePopup.populate(sequences);
}

void FWProject::selectSequenceWithUUID(const std::optional<std::string>& uuid)
{
    std::lock_guard lock(m_lock);
    if (uuid && m_sequencePopup.selectItemWithUUID(*uuid)) {
        m_selectedUUID = uuid;
        return;
    }
    m_sequencePopup.selectItemAtIndex(0);
    m_selectedUUID.reset();
}

void FWProject::selectMenuItemAtIndex(std::size_t index)
{
    std::lock_guard lock(m_lock);
    // Moves the menu's selection only, so selectedUUID() still returns the earlier choice.
    m_sequencePopup.selectItemAtIndex(index);
}

} // namespace reelkeep
