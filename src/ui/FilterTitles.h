#pragma once

#include <QString>

#include <array>
#include <cstddef>

namespace reelkeep::ui {

// What each filter hides, in the order of the filter table; Preferences and the Versions pane's
// quick filters say the same.
inline QString filterTitle(std::size_t index)
{
    static constexpr std::array<const char*, 10> kTitles = {
        "In point changes", "Out point changes", "Marker changes",  "Filter, generator and transition changes",
        "Sequence changes", "Clip changes",      "Subclip changes", "Freeze frame changes",
        "Bin changes",      "Multiclip changes",
    };
    return QString::fromLatin1(kTitles.at(index));
}

} // namespace reelkeep::ui
