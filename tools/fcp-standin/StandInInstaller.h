#pragma once

#include <string>

namespace standin {

// Lays out "~/Applications/Final Cut Pro.app" (Info.plist with the version, an executable that
// runs the stand-in) and its desktop entry in the user's applications folder, so that the desktop
// finds the stand-in by bundle identifier like any application.
class StandInInstaller {
public:
    // The bundle's path; empty with the reason in error on failure.
    static std::string install(const std::string& version, std::string& error);
};

} // namespace standin
