#pragma once

#include <string>

namespace platform {

// Writes a zip archive whose top entry is the item itself (a file, or a folder with everything in
// it), as an archiver keeping the parent does. An existing file at zipPath is replaced; false on
// failure, with the reason in error.
[[nodiscard]] bool zipItemKeepingParent(const std::string& source, const std::string& zipPath,
                                        std::string* error = nullptr);

} // namespace platform
