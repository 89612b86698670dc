#pragma once

#include <optional>
#include <string>

namespace reelkeep {

// What the installed Final Cut Pro's version string says.
class FinalCutProVersion {
public:
    // The bundle found for the bundle identifier, else the one in "Final Cut Studio" or directly in
    // the machine-wide Applications folder; its CFBundleShortVersionString (none without the key),
    // or "7.0" when the bundle has no readable Info.plist.
    static std::optional<std::string> versionString();
    // The first character alone for longer strings ("10.0" gives 1); 7 for an empty or no string.
    static int majorVersion(const std::optional<std::string>& version);
    // The highest XMEML version that Final Cut Pro version writes.
    static int maximumXMEMLVersion(const std::optional<std::string>& version);
};

} // namespace reelkeep
