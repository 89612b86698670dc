#pragma once

#include "foundation/Clock.h"

#include <chrono>
#include <ctime>

// A present that stands still, or moves only when the test says so.
class FixedClock final : public reelkeep::Clock {
public:
    explicit FixedClock(std::chrono::system_clock::time_point now) : m_now(now) {}
    std::chrono::system_clock::time_point now() const override { return m_now; }
    void advance(std::chrono::system_clock::duration by) { m_now += by; }

    // A moment of the local calendar, as the user's clock shows it.
    static std::chrono::system_clock::time_point localTime(int year, int month, int day, int hour, int minute,
                                                           int second)
    {
        std::tm local{};
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        local.tm_hour = hour;
        local.tm_min = minute;
        local.tm_sec = second;
        local.tm_isdst = -1;
        return std::chrono::system_clock::from_time_t(std::mktime(&local));
    }

private:
    std::chrono::system_clock::time_point m_now;
};
