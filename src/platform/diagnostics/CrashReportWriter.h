#pragma once

#include <string>

namespace platform {

// What a crash report names and where it goes. Everything is prepared when the handler is
// installed, since a crashing process may do little more than write to a file.
struct CrashReportSetup {
    std::string processName;   // begins the report's file name: "<name>_<date>_<host>.crash"
    std::string identifier;    // the bundle identifier, shown in the report
    std::string version;       // the bundle version, shown in the report
    std::string reportsFolder; // created when missing, with its parent
    std::string logPath;       // the last lines of this file close the report; empty for none
};

// Installs, for the fatal signals (segmentation fault, bus error, illegal instruction, arithmetic
// error, abort), a handler that writes a crash report (process, date, signal, backtrace, the last
// lines of the log) and then lets the signal end the process as it would have. Installing again
// replaces the setup.
void installCrashReportWriter(const CrashReportSetup& setup);

// How many lines of the log a report carries at most.
inline constexpr int kCrashReportLogLines = 20;

} // namespace platform
