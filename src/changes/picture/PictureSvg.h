#pragma once

#include "changes/picture/ChangePicture.h"

#include <string>

namespace reelkeep {

// The picture as one SVG document of the given width: each changed sequence under its name, its
// ruler and strips, and the legend below; each box carries its clip's lines as its title.
std::string pictureSvg(const ChangePicture& picture, double width);

} // namespace reelkeep
