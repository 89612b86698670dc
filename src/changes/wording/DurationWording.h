#pragma once

#include "changes/wording/ChangedLeaf.h"
#include "changes/wording/RuleOutcome.h"

namespace reelkeep {

// A changed "duration" of a sequence, clip or generator.
RuleOutcome durationChange(const ChangedLeaf& leaf);

} // namespace reelkeep
