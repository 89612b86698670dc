/*
 * Carries requests from the core to the main window, whichever thread they come from. The window
 * updates all go through onWindow, which switches to the main thread, waits, and does nothing
 * while no window is attached. Alerts fetch their parent there first and are then handed to
 * FWAlert.
 */
#include "ui/QtWindowBridge.h"

#include "ui/FWAlert.h"
#include "ui/MainThread.h"
#include "ui/MainWindow.h"

#include "platform/process/MainThreadWait.h"

namespace reelkeep::ui {

// Paired with the destructor, which puts an empty handler in place of this one.
QtWindowBridge::QtWindowBridge() { platform::setMainThreadEventHandling(handleMainThreadEvents); }

QtWindowBridge::~QtWindowBridge() { platform::setMainThreadEventHandling({}); }

template <class Work> void QtWindowBridge::onWindow(Work work)
{
    // The lambda holds work by reference, and callers capture their arguments likewise; this
    // depends on the final true, which makes the call wait until the work is done. m_window is
    // tested inside, on the main thread, since the QPointer turns null when the window is
    // destroyed.
    ui::performOnMainThread(
        [this, &work] {
            if (m_window)
                work(*m_window);
        },
        true);
}

void QtWindowBridge::performOnMainThread(std::function<void()> work, bool wait)
{
    ui::performOnMainThread(std::move(work), wait);
}

int QtWindowBridge::showAlert(const AlertRequest& request)
{
    // An alert panel stands free; a sheet goes on the main window.
    QWidget* parent = nullptr;
    // The window pointer is read on the main thread too; with no window attached the parent stays
    // null.
    if (request.sheet)
        ui::performOnMainThread([&] { parent = m_window; }, true);
    const FWAlert::Buttons buttons{request.defaultButton, request.alternateButton, request.otherButton,
                                   request.alternateIsDefault, request.informational};
    return FWAlert::alertSheetWithMessageText(request.messageText, buttons, request.informativeText, parent,
                                              request.block);
}

void QtWindowBridge::reportFailure(const FailureReport& report)
{
    // Only the texts are filled in; buttons and style keep the defaults of AlertRequest.
    AlertRequest sheet;
    sheet.messageText = report.messageText;
    sheet.informativeText = report.informativeText;
    showAlert(sheet);
}

void QtWindowBridge::reloadProjectList()
{
    onWindow([](MainWindow& window) { window.reloadProjectList(); });
}

void QtWindowBridge::setSpinnerRunning(bool running)
{
    onWindow([running](MainWindow& window) { window.setSpinnerRunning(running); });
}

void QtWindowBridge::startSnapshotIndicator()
{
    onWindow([](MainWindow& window) { window.startSnapshotIndicator(); });
}

void QtWindowBridge::stopSnapshotIndicator()
{
    onWindow([](MainWindow& window) { window.stopSnapshotIndicator(); });
}

void QtWindowBridge::updateVersionArray(const std::vector<VersionRecord>& versions)
{
    onWindow([&versions](MainWindow& window) { window.updateVersionArray(versions); });
}

void QtWindowBridge::enableGenerateXMLButton()
{
    onWindow([](MainWindow& window) { window.enableGenerateXMLButton(); });
}

void QtWindowBridge::disableGenerateXMLButton()
{
    onWindow([](MainWindow& window) { window.disableGenerateXMLButton(); });
}

} // namespace reelkeep::ui
