#pragma once

#include "changes/wording/ChangedLeaf.h"
#include "changes/wording/RuleOutcome.h"

namespace reelkeep {

// A changed "start" or "end" of a sequence, clip, generator, transition, filter or audio clip; an
// edge that becomes unset has had a transition put on it.
RuleOutcome startChange(const ChangedLeaf& leaf);
RuleOutcome endChange(const ChangedLeaf& leaf);
// A changed "startoffset" or "mediadelay", or "endoffset", of a subclip.
RuleOutcome subclipStartChange(const ChangedLeaf& leaf);
RuleOutcome subclipEndChange(const ChangedLeaf& leaf);

} // namespace reelkeep
