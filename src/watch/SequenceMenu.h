#pragma once

#include "watch/SequenceEntry.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace reelkeep {

// One item of a project's sequence menu. The kind tells the window how to draw it and what picking
// it does: the whole project and the sequences show the project-file icon or the "sequence" image
// and change the backed-up sequence; the last item opens the sequence dialog.
struct SequenceMenuItem {
    enum class Kind { EntireProject, Sequence, ChooseSequence };

    Kind kind;
    std::string title;
    // The sequence's UUID; only sequence items carry one.
    std::optional<std::string> uuid;

    bool operator==(const SequenceMenuItem&) const = default;
};

// A project's sequence pop-up as a model: "Entire Project", one item per sequence in list order,
// "Choose Sequence...", and which of them is selected.
class SequenceMenu {
public:
    static constexpr const char* kEntireProjectTitle = "Entire Project";
    static constexpr const char* kChooseSequenceTitle = "Choose Sequence...";

    SequenceMenu() { populate({}); }

    // Replaces every item; the first item becomes the selected one.
    void populate(const std::vector<SequenceEntry>& sequences);

    const std::vector<SequenceMenuItem>& items() const { return m_items; }
    std::size_t selectedIndex() const { return m_selectedIndex; }
    const SequenceMenuItem& selectedItem() const { return m_items[m_selectedIndex]; }
    // Out-of-range indexes are ignored.
    void selectItemAtIndex(std::size_t index);
    // Selects the first item carrying the UUID; false (and nothing changes) when none does.
    bool selectItemWithUUID(const std::string& uuid);

    // The sequences of the items that carry a UUID, in menu order.
    std::vector<SequenceEntry> sequences() const;

private:
    std::vector<SequenceMenuItem> m_items;
    std::size_t m_selectedIndex = 0;
};

} // namespace reelkeep
