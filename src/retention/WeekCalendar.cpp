#include "retention/WeekCalendar.h"

#include <chrono>
#include <cstdint>
#include <langinfo.h>
#include <locale.h>

namespace reelkeep {

namespace {

// glibc gives the locale's first weekday as a position counted from a reference day, itself a
// date written as the number YYYYMMDD.
int weekdayOfReferenceDay(unsigned referenceDay)
{
    using namespace std::chrono;
    const year_month_day date{year(static_cast<int>(referenceDay / 10000)), month((referenceDay / 100) % 100),
                              day(referenceDay % 100)};
    if (!date.ok())
        return 0; // glibc's own reference day, 1997-11-30, is a Sunday
    return static_cast<int>(weekday(sys_days(date)).c_encoding());
}

} // namespace

WeekCalendar WeekCalendar::current()
{
    WeekCalendar calendar;
    locale_t timeLocale = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
    if (!timeLocale)
        return calendar;
    const auto referenceDay =
        static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(nl_langinfo_l(_NL_TIME_WEEK_1STDAY, timeLocale)));
    const int firstWeekday = nl_langinfo_l(_NL_TIME_FIRST_WEEKDAY, timeLocale)[0];
    const int minimumDays = nl_langinfo_l(_NL_TIME_WEEK_1STWEEK, timeLocale)[0];
    freelocale(timeLocale);
    if (firstWeekday >= 1 && firstWeekday <= 7)
        calendar.firstWeekday = (weekdayOfReferenceDay(referenceDay) + firstWeekday - 1) % 7 + 1;
    if (minimumDays >= 1 && minimumDays <= 7)
        calendar.minimumDaysInFirstWeek = minimumDays;
    return calendar;
}

int WeekCalendar::weekOfYear(const std::tm& local) const
{
    const int januaryFirstWeekday = ((local.tm_wday - local.tm_yday) % 7 + 7) % 7;
    // Days of the week holding 1 January that still belong to the old year.
    const int daysBeforeYear = (januaryFirstWeekday - (firstWeekday - 1) + 7) % 7;
    const bool firstWeekIsWeekOne = 7 - daysBeforeYear >= minimumDaysInFirstWeek;
    return (local.tm_yday + daysBeforeYear) / 7 + (firstWeekIsWeekOne ? 1 : 0);
}

} // namespace reelkeep
