#pragma once

#include "changes/wording/ChangedLeaf.h"
#include "changes/wording/RuleOutcome.h"

namespace reelkeep {

// Whether the leaf is one of the format and state attributes (width, height, pixel aspect ratio,
// field dominance, timebase, NTSC, enabled, alpha type).
bool isFormatAttribute(std::string_view nodeName);
// A changed format or state attribute of a sequence, clip, filter, generator or track; only the new value
// is reported.
RuleOutcome formatChange(const ChangedLeaf& leaf);

} // namespace reelkeep
