#pragma once

#include "platform/files/SearchPaths.h"

#include <optional>
#include <string>

namespace reelkeep {

// Where the standard folders are for the current user, and which folders must never be touched.
// When the process is the super-user acting for the person at the console, the user's folders are
// that person's, not the super-user's.
class FWLocalPaths {
public:
    using Path = std::optional<std::string>;

    static Path pathForDirectory(platform::SearchPathDirectory kind, platform::SearchPathDomain domain);
    static Path applicationDirectory(bool user);
    static Path adminApplicationDirectory(bool user);
    static Path libraryDirectory(bool user);
    static Path prefsDirectory(bool user);
    static Path logDirectory(bool user);
    static Path documentDirectory(bool user);
    static Path cacheDirectory(bool user);
    static Path appSupportDirectory(bool user);
    static Path desktopDirectory();
    static Path systemLibraryDirectory();
    static Path localDocumentationDirectory();
    static Path userDirectory();
    static Path username();
    static Path currentConsoleUser();
    // The home Trash of the freedesktop.org Trash specification ($XDG_DATA_HOME/Trash).
    static Path trashDirectory();
    static Path movieDirectory();
    static std::string tempDirectory();
    static std::string uuid();
    static std::string tempFile();

    static bool isPathOnTimeMachineVolume(const std::string& path);
    static bool isPathSystemDirectory(const std::string& path, bool exactMatch = false);

    // True when the super-user rule is in force: user id 0 with someone else at the console.
    static bool isSuperUser();
};

// Appends one path component, as the platform's path joining does ("a" + "b" = "a/b").
std::string appendingPathComponent(const std::string& path, const std::string& component);
// None stays none.
FWLocalPaths::Path appendingPathComponent(const FWLocalPaths::Path& path, const std::string& component);

} // namespace reelkeep
