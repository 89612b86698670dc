#pragma once

#include "platform/xml/XmlDocument.h"

namespace reelkeep {

// Whether two parsed documents hold the same tree: the same elements in the same places, with the
// same attributes and the same text. Comments and processing instructions do not count.
bool documentsEqual(const platform::XmlDocument& first, const platform::XmlDocument& second);

} // namespace reelkeep
