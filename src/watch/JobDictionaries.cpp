/*
 * Builds the property lists of three launchd jobs that share one layout and differ in the mode
 * argument and in what starts them. Nothing is written or loaded here.
 */
#include "watch/JobDictionaries.h"

namespace reelkeep {

using platform::PlistArray;
using platform::PlistDictionary;

namespace {

// launchd passes argument 0 as given, so the program sees its own name rather than the full path.
PlistArray programArguments(const char* mode) { return {"Reelkeep", mode}; }

} // namespace

// launchd starts this job when one of the paths changes.
PlistDictionary watcherJob(const std::string& program, const std::vector<std::string>& watchPaths)
{
    return {
        {"Label", JobNames::kWatcher},
        {"Program", program},
        {"ProgramArguments", programArguments("-process")},
        {"WatchPaths", PlistArray(watchPaths.begin(), watchPaths.end())},
        {"LowPriorityIO", true},
        {"Nice", 10},
    };
}

// launchd counts StartInterval in seconds, so 600 runs the program every ten minutes.
PlistDictionary autosaveJob(const std::string& program, std::int64_t startInterval)
{
    return {
        {"Label", "com.fernwick.Reelkeep.Autosave"},
        {"Program", program},
        {"ProgramArguments", programArguments("-autosave")},
        {"StartInterval", static_cast<long long>(startInterval)},
    };
}

// Three triggers apply together: loading the job, mounting a volume, and every 900 seconds, or 15
// minutes. Nice 15 ranks it below the watcher's 10.
PlistDictionary projectWatcherJob(const std::string& program)
{
    return {
        {"Label", JobNames::kProjectWatcher},
        {"Program", program},
        {"ProgramArguments", programArguments("-repopulate")},
        {"RunAtLoad", true},
        {"StartOnMount", true},
        {"StartInterval", 900},
        {"LowPriorityIO", true},
        {"Nice", 15},
    };
}

} // namespace reelkeep
