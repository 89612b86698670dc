#pragma once

#include <string>
#include <string_view>

namespace platform {

// Writes the whole file through a temporary file in the same folder, flushed and renamed over the
// target, so that a reader sees either the old or the new content. On failure the target is
// untouched and error (when given) receives the reason.
bool writeFileAtomically(const std::string& path, std::string_view contents, std::string* error = nullptr);

// The whole content of a file, or false when it cannot be read.
bool readWholeFile(const std::string& path, std::string& contents);

} // namespace platform
