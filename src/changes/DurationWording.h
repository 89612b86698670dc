#pragma once

#include "changes/ChangedLeaf.h"
#include "changes/RuleOutcome.h"

namespace reelkeep {

// A changed "duration" of a sequence, clip or generator.
RuleOutcome durationChange(const ChangedLeaf& leaf);

} // namespace reelkeep
