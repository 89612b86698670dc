#pragma once

#include <Qt>

namespace reelkeep::ui {

// Item data the custom cells draw beyond the display text and the decoration.
enum CellRole {
    SubtitleRole = Qt::UserRole + 1,
    SubtitleColorRole,
    LineCountRole,
};

} // namespace reelkeep::ui
