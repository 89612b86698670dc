#pragma once

#include "platform/codes/Failure.h"

#include <string>
#include <string_view>

namespace platform {

// Writes the whole file through a temporary file in the same folder, flushed and renamed over the
// target, so that a reader sees either the old or the new content. On failure the target is
// untouched. What killed writers left beside the target is removed first.
Outcome writeFileAtomically(const std::string& path, std::string_view contents);
// The same for a file that must not exist yet: one that exists (or appears meanwhile) is never
// written over, and the write fails.
Outcome writeNewFileAtomically(const std::string& path, std::string_view contents);

// The whole content of a file, or false when it cannot be read.
bool readWholeFile(const std::string& path, std::string& contents);

} // namespace platform
