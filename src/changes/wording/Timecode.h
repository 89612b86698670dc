#pragma once

#include "platform/xml/XmlNode.h"

#include <optional>
#include <string>
#include <string_view>

namespace reelkeep {

// A frame count (decimal text) as a timecode "hh:mm:ss;ff" (drop-frame) or "hh:mm:ss:ff", with the
// rate, start and display format of the sequence around node (or of node itself outside any
// sequence). A timebase of 0 cannot be converted: the frame count is returned as it stands.
std::string timecodeFromFrames(std::string_view frames, platform::XmlNode node);

// The timecode of the item's first "start" or "in", its own before those further down.
std::optional<std::string> startTimeForNode(platform::XmlNode node);

} // namespace reelkeep
