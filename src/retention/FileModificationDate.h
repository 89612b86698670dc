#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace reelkeep {

// The item's modification date (symbolic links followed); none when its attributes cannot be
// read, with the system's reason in error.
std::optional<std::chrono::system_clock::time_point> fileModificationDate(const std::string& path,
                                                                          std::string* error = nullptr);

} // namespace reelkeep
