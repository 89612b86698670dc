#pragma once

#include "foundation/WindowBridge.h"

#include <QPointer>

namespace reelkeep::ui {

class MainWindow;

// The window side of what the core asks: alerts as sheets on the main window, work handed to the
// event loop's thread, and the list, spinner and toolbar updates. It exists before the controller,
// which hands it to every subsystem; until the main window is attached, alerts are free-standing
// panels and the list updates have nothing to change.
class QtWindowBridge final : public WindowBridge {
public:
    // While the bridge lives, the core's timed waits on the main thread keep the window answering.
    QtWindowBridge();
    ~QtWindowBridge() override;
    QtWindowBridge(const QtWindowBridge&) = delete;
    QtWindowBridge& operator=(const QtWindowBridge&) = delete;

    void attach(MainWindow* window) { m_window = window; }
    MainWindow* mainWindow() const { return m_window; }

    void performOnMainThread(std::function<void()> work, bool wait) override;
    int showAlert(const AlertRequest& request) override;
    void reportFailure(const FailureReport& report) override;
    void reloadProjectList() override;
    void setSpinnerRunning(bool running) override;
    void startSnapshotIndicator() override;
    void stopSnapshotIndicator() override;
    void updateVersionArray(const std::vector<VersionRecord>& versions) override;
    void enableGenerateXMLButton() override;
    void disableGenerateXMLButton() override;

private:
    // Runs the window's part on the main thread, waiting, when there is a window.
    template <class Work> void onWindow(Work work);

    QPointer<MainWindow> m_window;
};

} // namespace reelkeep::ui
