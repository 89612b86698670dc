#pragma once

#include "changes/wording/ChangedLeaf.h"
#include "changes/wording/RuleOutcome.h"

namespace reelkeep {

// A changed "name" of a marker: renamed when the older leaf also names a marker and its text is one
// of the older document's marker names, otherwise a marker that was added.
RuleOutcome markerNameChange(const ChangedLeaf& leaf);
// A changed "comment" of a marker.
RuleOutcome markerCommentChange(const ChangedLeaf& leaf);

} // namespace reelkeep
