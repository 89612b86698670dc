#pragma once

#include <optional>
#include <string>

namespace reelkeep {

// Starts the maker's separate updater application: at window start (unless the maker-wide
// preferences say not to) to check quietly, and from the menu to show its own window. The updater
// does all the checking; nothing comes back.
class FWSoftwareUpdate {
public:
    static constexpr const char* kUpdaterName = "Fernwick Software Update.app";

    // Where the updaters are; the defaults are the machine's.
    struct Locations {
        // The local Applications folder; the installed updater is "Fernwick/<updater>" inside.
        std::string applicationsFolder;
        // The program's own bundle, which embeds an updater in "Contents/Resources".
        std::string bundlePath;
        // Where an embedded updater newer than the installed one is run from.
        std::string temporaryFolder;
        // Holds the maker-wide "com.fernwick.global.plist".
        std::string preferencesFolder;
    };
    static Locations defaultLocations();

    explicit FWSoftwareUpdate(Locations locations = defaultLocations()) : m_locations(std::move(locations)) {}

    // Checks on a detached thread unless "SUCheckAtStartup" is the number 0 in the maker-wide
    // preferences; a missing file or key means check.
    void startup() const;
    bool checksAtStartup() const;
    // Starts the updater's executable with "-checkpath" and the program's bundle, without waiting.
    void automaticallyCheckForUpdates() const;
    // Opens the updater (the menu command).
    bool launchSoftwareUpdate() const;

    // The installed updater, or a copy of the embedded one in the temporary folder when that has
    // the higher "CFBundleVersion".
    std::string updaterPath() const;

private:
    Locations m_locations;
};

} // namespace reelkeep
