#pragma once

#include "changes/wording/ChangedLeaf.h"
#include "changes/wording/RuleOutcome.h"

namespace reelkeep {

// A changed "value": a filter or transition parameter, or a keyframe.
RuleOutcome valueChange(const ChangedLeaf& leaf);
// Any other changed leaf inside an effect.
RuleOutcome effectParameterChange(const ChangedLeaf& leaf);
// A changed "alignment" of a transition.
RuleOutcome alignmentChange(const ChangedLeaf& leaf);

} // namespace reelkeep
