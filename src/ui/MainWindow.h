#pragma once

#include <QMainWindow>

namespace reelkeep {
class AppController;
}

namespace reelkeep::ui {

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(AppController& controller, QWidget* parent = nullptr);

private:
    AppController& m_controller;
};

} // namespace reelkeep::ui
