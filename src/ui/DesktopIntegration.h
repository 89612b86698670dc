#pragma once

#include <string>

namespace reelkeep::ui {

// Makes Reelkeep known to the desktop: its icon in the user's icon theme folder and its desktop
// entry, so that the application menu lists it and its windows carry the icon. False when either
// could not be written; the program runs on regardless.
bool registerWithDesktop(const std::string& bundlePath);

// The build's icon export: writes the application icon into the hicolor theme folder named by the
// one argument, as the package installs it. Needs a platform that draws without a display.
int exportIconTheme(int argc, char** argv);

inline constexpr const char* kDesktopFileName = "com.fernwick.Reelkeep";

} // namespace reelkeep::ui
