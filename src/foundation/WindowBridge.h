#pragma once

#include "foundation/VersionRecord.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace reelkeep {

// A question or message for the user. Button titles left empty are not shown; without a default
// title the platform's standard confirmation title is used.
struct AlertRequest {
    std::string messageText;
    std::string defaultButton;
    std::string alternateButton;
    std::string otherButton;
    std::string informativeText;
    bool block = true;               // wait for the answer
    bool sheet = true;               // on the main window; false: a free-standing alert panel
    bool alternateIsDefault = false; // Return answers with the alternate button (a removal's Cancel)
    bool informational = false;      // a report of success: no warning sign
};

// A failure told to the user: the window shows the sheet (message and informative text); without a
// window the background line is written instead, to the log, the console or both. An empty line:
// without a window the failure is not told (it was logged already).
struct FailureReport {
    enum class Where { Log, Console, LogAndConsole };

    std::string messageText;
    std::string informativeText;
    std::string backgroundLine = {};
    Where where = Where::Log;
};

// What the core asks of the window. The window implements it; the background modes use
// LoggingWindowBridge (support/), which writes alerts to the log and ignores the rest.
class WindowBridge {
public:
    virtual ~WindowBridge() = default;

    // Runs work on the main thread; with wait, returns after it has run.
    virtual void performOnMainThread(std::function<void()> work, bool wait) = 0;

    // The button pressed: 1 default, 0 alternate, -1 other (or no answer could be waited for).
    virtual int showAlert(const AlertRequest& request) = 0;
    // Tells a failure the way the mode tells failures: a sheet on the window, a line in the background.
    virtual void reportFailure(const FailureReport& report) = 0;

    // Redraws of the window's lists after the core changed what they show.
    virtual void reloadProjectList() = 0;
    virtual void setSpinnerRunning(bool running) = 0;
    // The snapshot spinner beside the project list; without a window there is none to turn.
    virtual void startSnapshotIndicator() {}
    virtual void stopSnapshotIndicator() {}

    // The version list of the chosen project, newest first, and the toolbar item that generates
    // XML for versions stored without it.
    virtual void updateVersionArray(const std::vector<VersionRecord>& versions) = 0;
    virtual void enableGenerateXMLButton() = 0;
    virtual void disableGenerateXMLButton() = 0;
};

} // namespace reelkeep
