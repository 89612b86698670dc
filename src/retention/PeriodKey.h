#pragma once

#include "retention/WeekCalendar.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace reelkeep {

// The period an old backup is thinned in, from its modification date in local time:
// "2010-03" for months (type 2), "2010-9" for weeks (type 1), "2010-03-05" for days (any other).
std::string periodKeyForDate(std::chrono::system_clock::time_point date, std::int64_t oldBackupType,
                             const WeekCalendar& calendar);

} // namespace reelkeep
