/*
 * Formats a time point in whole seconds as local date, time and zone offset.
 */
#include "platform/text/DateDescription.h"

#include <ctime>

namespace platform {

std::string dateDescription(std::chrono::system_clock::time_point when)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    // The _r form fills the caller's struct, so threads do not share localtime's static one.
    localtime_r(&seconds, &local);
    char text[40];
    size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S %z", &local);
    return std::string(text, length);
}

} // namespace platform
