#pragma once

#include "changes/wording/ChangedLeaf.h"

#include <string>

namespace reelkeep {

// The line for a change no rule words: the leaf's name and new text. It is also logged with the
// leaf's XPath, so that unknown kinds of change can be found and given rules.
std::string fallbackChange(const ChangedLeaf& leaf);

} // namespace reelkeep
