#pragma once

#include <string>

namespace reelkeep {

// Watch-list paths keep the user's home folder as "~" so that the list survives a renamed home.
// "~" and "~/..." expand to the user's home folder, "~name/..." to that user's; anything else is
// returned unchanged.
std::string expandTildeInPath(const std::string& path);
// The user's home folder at the start of the path (as a whole component) becomes "~".
std::string abbreviateWithTildeInPath(const std::string& path);

} // namespace reelkeep
