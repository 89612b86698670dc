/*
 * Words a changed start or end point. startChange and endChange share edgeChange and differ only
 * in the table of format strings they pass; edgeChange picks the row by the leaf's parent and, for
 * clips, generators and audio clips, by whether the edge is unset. The two subclip rules work
 * apart from the tables: they first find the clip around the subclipinfo through subclipOf, and
 * fall back when there is none.
 */
#include "changes/wording/EdgeWording.h"

#include "changes/wording/TimingValues.h"
#include "changes/wording/WordingParts.h"
#include "platform/text/Format.h"

namespace reelkeep {
namespace {

// The lines of one edge, row by row.
struct EdgeLines {
    // Takes the name, old and new timecodes, sign and difference; the sign is text, the difference
    // an integer for %i.
    const char* sequence;
    // Takes track word, kind word and name. The track word brings its own trailing space, hence no
    // space after the first %@.
    const char* clipTransition;
    const char* clipChanged;
    const char* generatorTransition;
    const char* generatorChanged;
    // This row and the filter row take the name and a state phrase, with no separate timecode
    // arguments.
    const char* transition;
    const char* filter;
    const char* audioClipTransition;
    const char* audioClipChanged;
};

// Filled by position, and edgeChange passes the same arguments whichever table it gets. A row
// changed here needs the same placeholders, in the same order, in kEndLines.
constexpr EdgeLines kStartLines{
    "%@ sequence Start changed from %@ to %@ (%@%i)",
    "Transition added at beginning of %@%@ %@",
    "Start point of %@%@ %@ changed from %@ to %@ (%@%i)",
    "Transition added at beginning of generator %@",
    "Start point of generator %@ changed from %@ to %@ (%@%i)",
    "Start point of transition %@ %@",
    "Start point of filter %@ %@",
    "Transition added at beginning of audio clip %@",
    "Start of audio clip %@ changed from %@ to %@ (%@%i)",
};

constexpr EdgeLines kEndLines{
    "%@ sequence End changed from %@ to %@ (%@%i)",
    "Transition added at end of %@%@ %@",
    "End point of %@%@ %@ changed from %@ to %@ (%@%i)",
    "Transition added at end of generator %@",
    "End point of generator %@ changed from %@ to %@ (%@%i)",
    "End point of transition %@ %@",
    "End point of filter %@ %@",
    "Transition added at end of audio clip %@",
    "End of audio clip %@ changed from %@ to %@ (%@%i)",
};

RuleOutcome edgeChange(const ChangedLeaf& leaf, const EdgeLines& lines)
{
    const std::string_view parent = leaf.nodeParentName;
    const std::string name = nameText(leaf.nodeParent);
    const TimingValues t(leaf);
    // A sequence has no unset row: an unset edge of a sequence reads as a change.
    if (parent == "sequence") {
        return RuleOutcome::line(
            platform::stringWithFormat(lines.sequence, name, t.oldTimecode, t.newTimecode, t.sign, t.difference));
    }
    if (parent == "clipitem" || parent == "clip") {
        const std::string track = trackWord(leaf.node);
        const std::string kind = clipKindWord(leaf.nodeParent, KindSearch::Descendants);
        // An unset edge is reported as an added transition, without times, so this test precedes
        // the changed line.
        if (t.unset)
            return RuleOutcome::line(platform::stringWithFormat(lines.clipTransition, track, kind, name));
        return RuleOutcome::line(platform::stringWithFormat(lines.clipChanged, track, kind, name, t.oldTimecode,
                                                            t.newTimecode, t.sign, t.difference));
    }
    if (parent == "generatoritem") {
        if (t.unset)
            return RuleOutcome::line(platform::stringWithFormat(lines.generatorTransition, name));
        return RuleOutcome::line(platform::stringWithFormat(lines.generatorChanged, name, t.oldTimecode, t.newTimecode,
                                                            t.sign, t.difference));
    }
    if (parent == "transitionitem")
        return RuleOutcome::line(platform::stringWithFormat(lines.transition, name, t.statePhrase()));
    if (parent == "filter")
        return RuleOutcome::line(platform::stringWithFormat(lines.filter, name, t.statePhrase()));
    if (parent == "audio") {
        // Two levels above the audio element: for clipitem/media/audio/start this is the clipitem.
        // Where that element is no clip, the leaf falls back.
        const platform::XmlNode twoUp = leaf.nodeParent.parent().parent();
        if (isClipElement(twoUp)) {
            const std::string owner = nameText(twoUp);
            if (t.unset)
                return RuleOutcome::line(platform::stringWithFormat(lines.audioClipTransition, owner));
            return RuleOutcome::line(platform::stringWithFormat(lines.audioClipChanged, owner, t.oldTimecode,
                                                                t.newTimecode, t.sign, t.difference));
        }
    }
    return RuleOutcome::fallback();
}

// The subclip whose offsets the leaf holds: the clip around its "subclipinfo".
platform::XmlNode subclipOf(const ChangedLeaf& leaf)
{
    if (leaf.nodeParentName != "subclipinfo")
        return {};
    const platform::XmlNode clip = leaf.nodeParent.parent();
    // The null node stands for both misses, a parent other than subclipinfo and a holder that is
    // no clip, so callers need one test.
    return isClipElement(clip) ? clip : platform::XmlNode();
}

} // namespace

RuleOutcome startChange(const ChangedLeaf& leaf) { return edgeChange(leaf, kStartLines); }

RuleOutcome endChange(const ChangedLeaf& leaf) { return edgeChange(leaf, kEndLines); }

RuleOutcome subclipStartChange(const ChangedLeaf& leaf)
{
    const platform::XmlNode subclip = subclipOf(leaf);
    if (!subclip)
        return RuleOutcome::fallback();
    const TimingValues t(leaf);
    return RuleOutcome::line(platform::stringWithFormat("Start point of subclip %@ changed from %@ to %@ (%@%i)",
                                                        nameText(subclip), t.oldTimecode, t.newTimecode, t.sign,
                                                        t.difference));
}

RuleOutcome subclipEndChange(const ChangedLeaf& leaf)
{
    const platform::XmlNode subclip = subclipOf(leaf);
    if (!subclip)
        return RuleOutcome::fallback();
    const TimingValues t(leaf);
    // Unlike the start line, this one leaves out the old timecode and the difference.
    return RuleOutcome::line(
        platform::stringWithFormat("End point of subclip %@ changed to %@", nameText(subclip), t.newTimecode));
}

} // namespace reelkeep
