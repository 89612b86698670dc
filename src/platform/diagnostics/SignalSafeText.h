#pragma once

#include <array>
#include <cstddef>

namespace platform {

// Text for a process that has received a fatal signal and may only make async-signal-safe calls:
// no allocation, no locale, no stdio.

// A fixed buffer that lines are put together in; what does not fit is dropped.
class SignalSafeLine {
public:
    static constexpr std::size_t kCapacity = 8192;

    void add(const char* text);
    // Decimal, zero-padded to the minimum number of digits.
    void addNumber(long value, int minimumDigits = 1);
    const char* data() const { return m_buffer.data(); }
    std::size_t size() const { return m_length; }
    void clear() { m_length = 0; }

private:
    std::array<char, kCapacity> m_buffer{};
    std::size_t m_length = 0;
};

// Writes everything, going on after interruptions; gives up on an error.
void writeAll(int fd, const char* data, std::size_t size);
// The line and a newline; the line is then empty again.
void writeLine(int fd, SignalSafeLine& line);

struct CivilTime {
    long year, month, day, hour, minute, second;
};

// The calendar date and time of a count of seconds since 1970 (already shifted to local time by
// the caller), by arithmetic alone.
CivilTime civilTimeFromSeconds(long seconds);

} // namespace platform
