#pragma once

#include "retention/RetentionSettings.h"
#include "retention/WeekCalendar.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace reelkeep {

// One file of a project's version folder; no date when its attributes could not be read.
struct BackupFile {
    std::string path;
    std::optional<std::chrono::system_clock::time_point> modificationDate;
};

// Which files of one project the retention rules remove. Files within currentDayCount days of the
// project's newest file are current, the rest old; old files past the age limit go first, then the
// oldest current files beyond the cap, then old files beyond the count kept per period, then whole
// periods, in key order, beyond the cap on old files.
class RetentionPolicy {
public:
    RetentionPolicy(RetentionSettings rules, std::chrono::system_clock::time_point now, WeekCalendar calendar);

    // files: the project's files in name order. Returns the paths to remove, in removal order.
    // A file without a date is never removed, nor counted by any cap.
    std::vector<std::string> removalsForProject(const std::vector<BackupFile>& files) const;

private:
    RetentionSettings m_rules;
    std::chrono::system_clock::time_point m_now;
    WeekCalendar m_calendar;
};

} // namespace reelkeep
