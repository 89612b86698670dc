#pragma once

#include <Qt>

namespace reelkeep::ui {

// Item data the custom cells draw beyond the display text and the decoration.
enum CellRole {
    SubtitleRole = Qt::UserRole + 1,
    SubtitleColorRole,
    LineCountRole,
    // The version record of a version list row; none on a change line.
    VersionRecordRole,
    // True on a project list row of an export file: it has no sequence pop-up.
    ExportFileRole,
};

} // namespace reelkeep::ui
