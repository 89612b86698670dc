#pragma once

#include "platform/codes/Failure.h"

#include <string>

namespace platform {

// Writes a zip archive whose top entry is the item itself (a file, or a folder with everything in
// it), as an archiver keeping the parent does. An existing file at zipPath is replaced.
Outcome zipItemKeepingParent(const std::string& source, const std::string& zipPath);

} // namespace platform
