#pragma once

class QMenuBar;
class QWidget;

namespace reelkeep {
class AppController;
}

namespace reelkeep::ui {

// The Help menu: the maker's pages and the user manual, the troubleshooting commands, the updater
// and the About window.
void addHelpMenu(QMenuBar& menuBar, AppController& controller, QWidget& window);

} // namespace reelkeep::ui
