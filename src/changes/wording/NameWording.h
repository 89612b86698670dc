#pragma once

#include "changes/wording/ChangedLeaf.h"
#include "changes/wording/RuleOutcome.h"

namespace reelkeep {

// A changed "name" leaf of a project, clip, bin, codec or marker.
RuleOutcome nameChange(const ChangedLeaf& leaf);

} // namespace reelkeep
