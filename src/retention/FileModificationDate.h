#pragma once

#include "platform/codes/Failure.h"

#include <chrono>
#include <string>

namespace reelkeep {

// The item's modification date (symbolic links followed); a failure with the system's reason alone
// when its attributes cannot be read.
platform::Result<std::chrono::system_clock::time_point> fileModificationDate(const std::string& path);

} // namespace reelkeep
