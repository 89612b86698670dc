#pragma once

#include "changes/wording/ChangedLeaf.h"
#include "changes/wording/RuleOutcome.h"

namespace reelkeep {

// A changed "in" or "out" point of a sequence, clip, generator, filter, transition, marker or track.
RuleOutcome inPointChange(const ChangedLeaf& leaf);
RuleOutcome outPointChange(const ChangedLeaf& leaf);

} // namespace reelkeep
