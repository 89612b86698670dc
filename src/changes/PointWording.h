#pragma once

#include "changes/ChangedLeaf.h"
#include "changes/RuleOutcome.h"

namespace reelkeep {

// A changed "in" or "out" point of a sequence, clip, generator, filter, transition, marker or track.
RuleOutcome inPointChange(const ChangedLeaf& leaf);
RuleOutcome outPointChange(const ChangedLeaf& leaf);

} // namespace reelkeep
