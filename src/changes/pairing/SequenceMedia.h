#pragma once

#include "platform/xml/XmlNode.h"

namespace reelkeep {

// Most of the media files the newer sequence uses were used by the older one: the same sequence,
// edited, rather than another one.
bool sharesMostMedia(platform::XmlNode newSequence, platform::XmlNode oldSequence);

} // namespace reelkeep
