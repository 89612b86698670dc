/*
 * Builds and writes text with fixed buffers, integer arithmetic and write alone, so it can run
 * inside a signal handler. Callers collect pieces in a SignalSafeLine and send it off with
 * writeLine, which empties it for the next line; civilTimeFromSeconds supplies the numbers for
 * dates.
 */
#include "platform/diagnostics/SignalSafeText.h"

#include <cerrno>
#include <unistd.h>

namespace platform {

void SignalSafeLine::add(const char* text)
{
    while (*text && m_length < m_buffer.size())
        m_buffer[m_length++] = *text++;
}

// Division yields the digits last one first, so they are stored backwards, padded with zeros at
// the far end and then added in reverse: 7 with two digits is stored as "7", "0" and comes out as
// "07".
void SignalSafeLine::addNumber(long value, int minimumDigits)
{
    if (value < 0) {
        add("-");
        value = -value;
    }
    char digits[24];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0 && count < 23);
    while (count < minimumDigits && count < 23)
        digits[count++] = '0';
    while (count > 0) {
        const char digit[2] = {digits[--count], '\0'};
        add(digit);
    }
}

void writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

void writeLine(int fd, SignalSafeLine& line)
{
    line.add("\n");
    writeAll(fd, line.data(), line.size());
    line.clear();
}

CivilTime civilTimeFromSeconds(long seconds)
{
    long days = seconds / 86400;
    long inDay = seconds % 86400;
    // Division rounds toward zero, so times before 1970 need correcting: second -1 becomes second
    // 86399 of day -1.
    if (inDay < 0) {
        inDay += 86400;
        --days;
    }
    // Days from the civil calendar, reversed: eras of 400 years counted from 1 March 0000.
    days += 719468;
    // Day 0 becomes 719468: era 4, day 135080 in it, year 369, day 306, month index 10. That is
    // day 1 of month 1, in year 369 + 1600 + 1 = 1970. Starting years in March puts the leap day
    // last.
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const long dayOfEra = days - era * 146097;
    const long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long monthIndex = (5 * dayOfYear + 2) / 153;
    const long day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    const long month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    const long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return {year, month, day, inDay / 3600, inDay % 3600 / 60, inDay % 60};
}

} // namespace platform
