#pragma once

#include <optional>
#include <string>

namespace reelkeep {

// What the About window shows, read from the application bundle; the window lays it out.
struct AboutDialogText {
    // The executable's name without extension.
    std::string appName;
    // "About %@" with the name.
    std::string windowTitle;
    // "%@ (%@)\n\n%@ %@ (%@)": short version, bundle version, "Reelkeep", and the group version
    // string and number of "Contents/FWUpdates.plist"; each missing value is empty.
    std::string versionLabel;
    // The credits among the resources; none hides the credits area (the window is then 250
    // points high).
    std::optional<std::string> creditsPath;

    static AboutDialogText forBundle(const std::optional<std::string>& bundlePath);
};

// The version label alone, for the bundle at the path (none: no bundle, every value empty).
std::string aboutVersionLabel(const std::optional<std::string>& bundlePath);

} // namespace reelkeep
