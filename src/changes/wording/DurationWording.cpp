/*
 * Words a changed duration according to the element that holds it: sequences and clips show the
 * old and new timecodes with the signed difference, generators just the new timecode. Other
 * holders are left to the fallback wording.
 */
#include "changes/wording/DurationWording.h"

#include "changes/wording/TimingValues.h"
#include "changes/wording/WordingParts.h"
#include "platform/text/Format.h"

namespace reelkeep {

RuleOutcome durationChange(const ChangedLeaf& leaf)
{
    const std::string_view parent = leaf.nodeParentName;
    const std::string name = nameText(leaf.nodeParent);
    if (parent == "sequence") {
        const TimingValues t(leaf);
        return RuleOutcome::line(platform::stringWithFormat("%@ sequence duration changed from %@ to %@ (%@%i)", name,
                                                            t.oldTimecode, t.newTimecode, t.sign, t.difference));
    }
    if (parent == "clipitem" || parent == "clip") {
        const TimingValues t(leaf);
        // The name comes before the kind word here, whereas the clip lines for edges put it after.
        return RuleOutcome::line(platform::stringWithFormat("%@ %@ duration changed from %@ to %@ (%@%i)", name,
                                                            clipKindWord(leaf.nodeParent, KindSearch::Descendants),
                                                            t.oldTimecode, t.newTimecode, t.sign, t.difference));
    }
    if (parent == "generatoritem") {
        const TimingValues t(leaf);
        return RuleOutcome::line(
            platform::stringWithFormat("Duration changed to %@ for %@ generator", t.newTimecode, name));
    }
    // A duration in a transitionitem, for one, ends here.
    return RuleOutcome::fallback();
}

} // namespace reelkeep
