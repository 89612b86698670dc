#pragma once

namespace reelkeep::ui {

// Window mode: the application main loop with the main window; returns the loop's exit code.
int runApplication(int argc, char* argv[]);

} // namespace reelkeep::ui
