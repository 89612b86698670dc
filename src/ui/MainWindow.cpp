#include "ui/MainWindow.h"

#include "app/AppController.h"

namespace reelkeep::ui {

MainWindow::MainWindow(AppController& controller, QWidget* parent) : QMainWindow(parent), m_controller(controller)
{
    setWindowTitle("Reelkeep");
    resize(900, 600);
}

} // namespace reelkeep::ui
