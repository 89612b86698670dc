#pragma once

#include <string>

namespace reelkeep {

// The program's own crash reports: after installation a fatal signal writes
// "<name>_<date>_<host>.crash" (signal, backtrace, the last lines of the current log) into the
// user's Logs + "CrashReporter", where the next start's crash check (FWBugReporter) finds it.
class FWCrashHandler {
public:
    // Call once the log is open, so that the report can quote it.
    static void install(const std::string& appName);
};

} // namespace reelkeep
