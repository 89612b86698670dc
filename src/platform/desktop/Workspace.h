#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The desktop's view of applications and files. An application is known by its bundle identifier:
// its desktop entry "<bundle identifier>.desktop" tells how to start it, the entry's
// "X-Bundle-Path" where its bundle is, and while it runs it owns its bundle identifier on the
// session bus.
class Workspace {
public:
    enum LaunchOptions : std::uint32_t {
        // Leaves the application where it is instead of bringing it to the front.
        LaunchWithoutActivation = 0x200,
        LaunchAsync = 0x10000,
        LaunchAllowingClassicStartup = 0x20000,
        LaunchDefault = LaunchAsync | LaunchAllowingClassicStartup,
    };

    static bool isApplicationRunning(const std::string& bundleIdentifier);
    // The "X-Bundle-Path" of the application's desktop entry; none without an entry or the key.
    static std::optional<std::string> absolutePathForAppBundleWithIdentifier(const std::string& bundleIdentifier);

    // Opens the files with the application, through its desktop entry's Exec line (argument vectors,
    // never a shell). An application with a bundle is waited for until it can take events: a
    // newly started one until it owns its bus name, a running one until the started process has
    // handed it the files and exited, at most launchTimeout(). Unless LaunchWithoutActivation, the
    // application is then asked to come to the front. False when there is no usable entry or
    // nothing could be started.
    static bool openFiles(const std::vector<std::string>& paths, const std::string& bundleIdentifier,
                          std::uint32_t options = LaunchDefault);
    static bool launchApplication(const std::string& bundleIdentifier, std::uint32_t options = LaunchDefault)
    {
        return openFiles({}, bundleIdentifier, options);
    }
    // Opens the file with the user's default application for it (xdg-open); true when that
    // reported success or was still busy after launchTimeout().
    static bool openFile(const std::string& path);
    // Opens the address (a web page) with the user's default application for it, as openFile does.
    static bool openURL(const std::string& url);
    // Shows the file selected in the file manager (org.freedesktop.FileManager1), or without one
    // opens its folder.
    static bool selectFile(const std::string& path);

    // How long a launch may take to come up: 30 seconds unless changed (tests shorten it).
    static std::chrono::milliseconds launchTimeout();
    static void setLaunchTimeout(std::chrono::milliseconds timeout);
};

} // namespace platform
