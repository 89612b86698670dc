/*
 * Turns a date into a text key from its local calendar day, week or month, so that dates of one
 * period get equal keys and can be grouped by them.
 */
#include "retention/PeriodKey.h"

#include "platform/text/Format.h"

#include <array>
#include <ctime>

namespace reelkeep {

namespace {

std::string formatLocal(const std::tm& local, const char* format)
{
    std::array<char, 32> text{};
    // strftime returns 0 when the text does not fit, which would give an empty key.
    const size_t length = std::strftime(text.data(), text.size(), format, &local);
    return std::string(text.data(), length);
}

} // namespace

std::string periodKeyForDate(std::chrono::system_clock::time_point date, std::int64_t oldBackupType,
                             const WeekCalendar& calendar)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(date);
    std::tm local{};
    // This also fills tm_wday and tm_yday, which weekOfYear counts from.
    localtime_r(&seconds, &local);
    switch (oldBackupType) {
    case 2:
        return formatLocal(local, "%Y-%m");
    case 1:
        return formatLocal(local, "%Y-") + platform::stringWithFormat("%i", calendar.weekOfYear(local));
    default:
        return formatLocal(local, "%Y-%m-%d");
    }
}

} // namespace reelkeep
