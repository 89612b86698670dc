#pragma once

#include <chrono>
#include <string>

namespace platform {

// The platform's standard date description: "2010-05-12 14:03:22 +0100" in local time.
std::string dateDescription(std::chrono::system_clock::time_point when);
inline std::string nowDescription() { return dateDescription(std::chrono::system_clock::now()); }

} // namespace platform
