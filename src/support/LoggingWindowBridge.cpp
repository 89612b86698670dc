/*
 * Turns alerts into log lines, joining message and informative text with a space, and answers -1
 * without asking anyone.
 */
#include "support/LoggingWindowBridge.h"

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

} // namespace reelkeep
