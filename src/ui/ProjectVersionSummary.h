#pragma once

#include <QString>

#include <string>

namespace reelkeep::ui {

// The line under a watched project in the project list: how many versions are stored and when the
// newest was, so that a save in the editor shows up without opening the Versions pane; or why the
// newest backup failed.
QString projectVersionSummary(const std::string& versionFolder);

} // namespace reelkeep::ui
