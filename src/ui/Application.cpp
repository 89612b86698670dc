#include "ui/Application.h"

#include "app/AppController.h"
#include "ui/MainWindow.h"

#include <QApplication>

namespace reelkeep::ui {

int runApplication(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName("Reelkeep");
    QApplication::setOrganizationDomain("com.fernwick");
    // Closing the last window quits.
    QApplication::setQuitOnLastWindowClosed(true);

    std::unique_ptr<AppController> controller = AppController::init();
    MainWindow window(*controller);
    window.show();
    return QApplication::exec();
}

} // namespace reelkeep::ui
