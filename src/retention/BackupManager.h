#pragma once

#include "retention/RetentionPolicy.h"
#include "retention/WeekCalendar.h"

#include <optional>
#include <string>
#include <vector>

namespace reelkeep {

class BackupRemover;
class Clock;
class Progress;
class Settings;

// The retention pass over every project of the version store, run after each processing pass.
// It reads the rules from the settings file each time and keeps nothing between passes.
class BackupManager {
public:
    BackupManager(Settings& settings, BackupRemover& remover, const Clock& clock,
                  WeekCalendar calendar = WeekCalendar::current());

    // Stops between version folders once progress is cancelled.
    void manageBackups(Progress& progress);
    // What a pass would remove from the version folder now, in removal order; none while the
    // rules are off.
    std::optional<std::vector<std::string>> removalsForFolder(const std::string& versionFolder) const;

private:
    std::vector<BackupFile> filesOfProject(const std::string& versionFolder) const;

    Settings& m_settings;
    BackupRemover& m_remover;
    const Clock& m_clock;
    WeekCalendar m_calendar;
};

} // namespace reelkeep
