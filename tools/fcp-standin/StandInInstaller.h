#pragma once

#include "platform/codes/Failure.h"

#include <string>

namespace standin {

// Lays out "~/Applications/Final Cut Pro.app" (Info.plist with the version, an executable that
// runs the stand-in) and its desktop entry in the user's applications folder, so that the desktop
// finds the stand-in by bundle identifier like any application.
class StandInInstaller {
public:
    // The bundle's path.
    static platform::Result<std::string> install(const std::string& version);
};

} // namespace standin
