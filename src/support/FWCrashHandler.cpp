#include "support/FWCrashHandler.h"

#include "foundation/FWLocalPaths.h"
#include "platform/desktop/Bundle.h"
#include "platform/diagnostics/CrashReportWriter.h"
#include "support/FWLog.h"

namespace reelkeep {

void FWCrashHandler::install(const std::string& appName)
{
    const auto folder = appendingPathComponent(FWLocalPaths::logDirectory(true), "CrashReporter");
    // Without a folder for the reports nothing is installed; a missing identifier or version
    // merely becomes empty text.
    if (!folder)
        return;
    platform::installCrashReportWriter({
        .processName = appName,
        .identifier = platform::Bundle::mainBundleInfoString("CFBundleIdentifier").value_or(""),
        .version = platform::Bundle::mainBundleInfoString("CFBundleVersion").value_or(""),
        .reportsFolder = *folder,
        .logPath = FWLog::sharedController().currentLogPath(),
    });
}

} // namespace reelkeep
