#pragma once

#include "platform/plist/PlistValue.h"

#include <cstdint>
#include <string>
#include <vector>

namespace reelkeep {

// The three per-user launchd jobs that start the program in its background modes, by job name
// (the file name without ".plist").
namespace JobNames {
inline constexpr const char* kWatcher = "com.fernwick.Reelkeep";
inline constexpr const char* kAutosave = "com.fernwick.Reelkeep.autosave";
inline constexpr const char* kProjectWatcher = "com.fernwick.ReelkeepProjectWatcher";
} // namespace JobNames

// Started with "-process" when one of the watch paths is modified.
platform::PlistDictionary watcherJob(const std::string& program, const std::vector<std::string>& watchPaths);
// Started with "-autosave" every startInterval seconds.
platform::PlistDictionary autosaveJob(const std::string& program, std::int64_t startInterval);
// Started with "-repopulate" at load, on a mount and every 15 minutes.
platform::PlistDictionary projectWatcherJob(const std::string& program);

} // namespace reelkeep
