#pragma once

#include <ctime>

namespace reelkeep {

// The week rules of a calendar: the day a week starts on and how many days of a new year the
// first week must hold to be week 1.
struct WeekCalendar {
    int firstWeekday = 1; // 1 Sunday, 2 Monday, ... 7 Saturday
    int minimumDaysInFirstWeek = 1;

    // The rules of the user's time locale (LC_TIME, LC_ALL, LANG), Sunday and 1 when it says none.
    static WeekCalendar current();

    // Week of the year of a broken-down local date. Weeks are counted within the date's own year
    // (late December never becomes week 1 of the next year, and early January days before week 1
    // are week 0), so that a year and a week always name one stretch of time.
    int weekOfYear(const std::tm& local) const;
};

} // namespace reelkeep
