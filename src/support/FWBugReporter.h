#pragma once

#include "foundation/Settings.h"

#include <optional>
#include <string>

namespace reelkeep {

// Records every start ("launch") and orderly end ("exit") of a process in a settings store, so
// that the next start can tell that the previous run crashed and hand its crash report to the
// maker's bug reporter.
//
// The store is the user defaults in window mode and the settings file read directly in the
// background modes; plistPath names that file in the second case, so that it is given back to its
// user after a super-user process wrote it.
class FWBugReporter {
public:
    static constexpr const char* kBugReporterIdentifier = "com.fernwick.BugReporter";

    // Checks for a crash of the last run, then stamps "launch". The report found, if any: window
    // mode hands it to the controller's applicationDidCrashWithLog once the controller is complete
    // (a message to its delegate that arrives through the main loop).
    static std::optional<std::string> startBugReporter(Settings& store, const std::optional<std::string>& name,
                                                       const std::optional<std::string>& plistPath = std::nullopt);
    static void stopBugReporter(Settings& store, const std::optional<std::string>& plistPath = std::nullopt);

    // The crash report of the last run, opened with the bug reporter; none when the run ended
    // normally or no report is newer than its launch. name: none is the bundle's "CFBundleName".
    static std::optional<std::string> checkForCrashes(const Settings& store, const std::optional<std::string>& name);

    // Gives a file below a home folder ("/Users/<name>/..." or "/home/<name>/...") back to that user.
    static void chownPlist(const std::string& path);
};

} // namespace reelkeep
