/*
 * Models the menu as an item list and an index into it. The two fixed items are there from
 * construction on and the index is only set within range, so selectedItem is valid at any time.
 */
#include "watch/SequenceMenu.h"

namespace reelkeep {

void SequenceMenu::populate(const std::vector<SequenceEntry>& sequences)
{
    m_items.clear();
    m_items.push_back({SequenceMenuItem::Kind::EntireProject, kEntireProjectTitle, std::nullopt});
    for (const SequenceEntry& sequence : sequences)
        m_items.push_back({SequenceMenuItem::Kind::Sequence, sequence.name, sequence.uuid});
    m_items.push_back({SequenceMenuItem::Kind::ChooseSequence, kChooseSequenceTitle, std::nullopt});
    m_selectedIndex = 0;
}

void SequenceMenu::selectItemAtIndex(std::size_t index)
{
    if (index < m_items.size())
        m_selectedIndex = index;
}

bool SequenceMenu::selectItemWithUUID(const std::string& uuid)
{
    for (std::size_t index = 0; index < m_items.size(); ++index) {
        // An item without a UUID equals no string, not even an empty one, so the fixed items
        // cannot match.
        if (m_items[index].uuid == uuid) {
            m_selectedIndex = index;
            return true;
        }
    }
    return false;
}

std::vector<SequenceEntry> SequenceMenu::sequences() const
{
    std::vector<SequenceEntry> result;
    for (const SequenceMenuItem& item : m_items) {
        // Skipping the fixed items gives back exactly what populate received.
        if (item.uuid)
            result.push_back({item.title, *item.uuid});
    }
    return result;
}

} // namespace reelkeep
