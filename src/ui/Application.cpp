#include "ui/Application.h"

#include "app/AppController.h"
#include "ui/DesktopIntegration.h"
#include "ui/DesktopPalette.h"
#include "ui/FocusRing.h"
#include "ui/MainWindow.h"
#include "ui/QtWindowBridge.h"
#include "ui/ReelkeepImages.h"
#include "ui/Workers.h"

#include <QApplication>

#include <chrono>

namespace reelkeep::ui {

namespace {
// How long quitting waits for workers (a snapshot, a cache refresh) to finish.
constexpr std::chrono::seconds kWorkerGrace{30};
} // namespace

int runApplication(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName("Reelkeep");
    QApplication::setOrganizationDomain("com.fernwick");
    QApplication::setDesktopFileName(kDesktopFileName);
    QApplication::setWindowIcon(ReelkeepImages::applicationIcon());
    // Closing the last window quits.
    QApplication::setQuitOnLastWindowClosed(true);
    const DesktopPalette palette;
    const FocusRing focusRing;

    // The subsystems are handed the window's bridge from the start, so their sheets and
    // main-thread work reach the window once it exists.
    auto bridge = std::make_unique<QtWindowBridge>();
    QtWindowBridge& windowBridge = *bridge;
    std::unique_ptr<AppController> controller = AppController::init(std::move(bridge));
    if (auto bundle = AppController::currentBundlePath())
        registerWithDesktop(*bundle);

    int status = 0;
    {
        MainWindow window(*controller);
        windowBridge.attach(&window);
        // Woken once for the controller and once for the window; the set-up runs on the second.
        window.awakeFromNib();
        window.awakeFromNib();
        status = QApplication::exec();
        Workers::waitForAll(kWorkerGrace);
        windowBridge.attach(nullptr);
    }
    return status;
}

} // namespace reelkeep::ui
