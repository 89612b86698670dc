#pragma once

#include <string>

namespace reelkeep {

// A path with the characters that may not stand in a URL percent-escaped as UTF-8 bytes (%20 for
// a space, %C3%A9 for "é"); "/" and the other URL punctuation stay as they are.
std::string percentEscapedPath(const std::string& path);

} // namespace reelkeep
