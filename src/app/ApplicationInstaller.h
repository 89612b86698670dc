#pragma once

#include "foundation/WindowBridge.h"

#include <chrono>
#include <functional>
#include <string>

namespace reelkeep {

// The start-up check that the program does not run from a disk image or a removable disk, where
// the launchd jobs could not start it once the volume is gone, with the offer to install it into
// the local Applications folder.
class ApplicationInstaller {
public:
    struct Environment {
        // The running bundle; empty when the program does not run from one.
        std::string bundlePath;
        // The local Applications folder, where "Reelkeep.app" is installed.
        std::string applicationsFolder;
        std::function<bool(const std::string& path)> isOnRemovableVolume;
        // Starts the installed copy; false when it could not be started.
        std::function<bool(const std::string& bundlePath)> openApplication;
        // How long a privileged tool is given before its effect is looked for.
        std::chrono::milliseconds privilegedWait{1000};
    };
    static Environment defaultEnvironment();

    explicit ApplicationInstaller(WindowBridge& window, Environment environment = defaultEnvironment())
        : m_window(window), m_environment(std::move(environment))
    {
    }

    // Asks, when the bundle is on such a volume, and installs on "Install". True when the installed
    // copy has been started and this instance should quit; otherwise the program runs on from
    // where it is.
    bool checkForDiskImage();

private:
    bool install();
    void removeOldCopy(const std::string& target);

    WindowBridge& m_window;
    Environment m_environment;
};

} // namespace reelkeep
