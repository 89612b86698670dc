/*
 * Checks text helpers for signal handlers: dates worked out from epoch seconds must agree with
 * gmtime_r, and a fixed-size line must pad numbers and drop what does not fit.
 */
#include "platform/diagnostics/SignalSafeText.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

TEST(SignalSafeText, CalendarTimeAgreesWithTheCLibrary)
{
    // The epoch, a leap day, the turn of a century that is no leap year, one that is, and today.
    for (long seconds : {0L, 951782400L, 951868799L, 4107542400L, 4107628800L, 1798053616L, -86401L}) {
        const std::time_t time = seconds;
        std::tm expected{};
        ASSERT_TRUE(gmtime_r(&time, &expected));
        // Negative input must round down to the earlier day: -86401 is 23:59:59 on 30 December
        // 1969.
        const platform::CivilTime civil = platform::civilTimeFromSeconds(seconds);
        // The C library counts years from 1900 and months from 0.
        EXPECT_EQ(civil.year, expected.tm_year + 1900) << seconds;
        EXPECT_EQ(civil.month, expected.tm_mon + 1) << seconds;
        EXPECT_EQ(civil.day, expected.tm_mday) << seconds;
        EXPECT_EQ(civil.hour, expected.tm_hour) << seconds;
        EXPECT_EQ(civil.minute, expected.tm_min) << seconds;
        EXPECT_EQ(civil.second, expected.tm_sec) << seconds;
    }
}

TEST(SignalSafeText, NumbersArePaddedAndLinesStopAtTheirCapacity)
{
    platform::SignalSafeLine line;
    line.addNumber(7, 2);
    line.add("-");
    line.addNumber(2026, 4);
    line.add("-");
    line.addNumber(-42);
    // The second dash is the minus sign of -42.
    EXPECT_EQ(std::string(line.data(), line.size()), "07-2026--42");

    line.clear();
    const std::string chunk(1000, 'x');
    for (int i = 0; i < 10; ++i)
        line.add(chunk.c_str());
    // Ten chunks offer 10000 characters, and the line fills up exactly.
    EXPECT_EQ(line.size(), platform::SignalSafeLine::kCapacity);
}
