#include "support/LoggingWindowBridge.h"

#include "platform/diagnostics/Console.h"
#include "support/FWLog.h"

namespace reelkeep {

int LoggingWindowBridge::showAlert(const AlertRequest& request)
{
    if (request.informativeText.empty())
        FWLog::appendLog("%@", request.messageText);
    else
        FWLog::appendLog("%@ %@", request.messageText, request.informativeText);
    return -1;
}

void LoggingWindowBridge::reportFailure(const FailureReport& report)
{
    if (report.backgroundLine.empty())
        return;
    if (report.where != FailureReport::Where::Log)
        platform::consoleLog(report.backgroundLine);
    if (report.where != FailureReport::Where::Console)
        FWLog::appendLog("%@", report.backgroundLine);
}

} // namespace reelkeep
