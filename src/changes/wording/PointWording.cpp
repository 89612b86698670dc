/*
 * Words a changed in or out point, using one table of formats per kind of point. Both entry
 * functions first build TimingValues from the leaf and try sharedPointRows, which looks at the
 * parent element. When that finds no row, they handle points held by an audio or video element,
 * where the clip or sequence two levels up decides the wording. Whatever is still unmatched goes
 * to the fallback.
 */
#include "changes/wording/PointWording.h"

#include "changes/wording/TimingValues.h"
#include "changes/wording/WordingParts.h"
#include "platform/text/Format.h"

namespace reelkeep {
namespace {

// The lines of one kind of point, row by row.
struct PointLines {
    // Both tables below fill these fields by position, so a new or moved field needs the same
    // change in each table.
    const char* sequenceRemoved;
    const char* sequenceChanged;
    const char* clipRemoved;
    const char* clipChanged;
    // This row and the next three take a name and TimingValues::statePhrase. The phrase brings its
    // own "removed" or "changed to", so one format serves both cases.
    const char* generator;
    const char* filter;
    const char* transition;
    const char* marker;
    const char* trackRemoved;
    const char* trackChanged;
};

// The placeholders must follow the order of the arguments: leading texts, old timecode, new
// timecode, sign, difference. A clip Shot outside a sequence, at the default rate, moving from
// frame 30 to 60 reads "In Point of clip Shot changed from 00:00:01;00 to 00:00:02;00 (+30)".
constexpr PointLines kInPointLines{
    "In Point of sequence %@ removed",
    "In Point of sequence %@ changed from %@ to %@ (%@%i)",
    "In Point of %@ %@ removed",
    "In Point of %@ %@ changed from %@ to %@ (%@%i)",
    "In Point of generator %@ %@",
    "In Point of filter %@ %@",
    "In Point of transition %@ %@",
    "In Point of marker %@ %@",
    "In Point of %@ track in sequence %@ removed",
    "In Point of %@ track in sequence %@ changed from %@ to %@ (%@%i)",
};

constexpr PointLines kOutPointLines{
    "Out Point of sequence %@ removed",
    "Out Point of sequence %@ changed from %@ to %@ (%@%i)",
    "Out Point of %@ %@ removed",
    "Out Point of %@ %@ changed from %@ to %@ (%@%i)",
    "Out Point of generator %@ %@",
    "Out Point of filter %@ %@",
    "Out Point of transition %@ %@",
    "Out Point of marker %@ %@",
    "Out Point of %@ track in sequence %@ removed",
    "Out Point of %@ track in sequence %@ changed from %@ to %@ (%@%i)",
};

// The removed text arrives finished, while changedFormat is filled here and must have two leading
// placeholders, for first and second, ahead of the timing values.
RuleOutcome removedOrChanged(const TimingValues& t, std::string removed, const char* changedFormat,
                             std::string_view first, std::string_view second)
{
    // Tested before the format is filled, because the new timecode of an unset point is computed
    // from -1 and means nothing to a reader.
    if (t.unset)
        return RuleOutcome::line(std::move(removed));
    return RuleOutcome::line(
        platform::stringWithFormat(changedFormat, first, second, t.oldTimecode, t.newTimecode, t.sign, t.difference));
}

// The rows both points share: everything but the audio and video clip rows.
std::optional<RuleOutcome> sharedPointRows(const ChangedLeaf& leaf, const TimingValues& t, const PointLines& lines)
{
    const std::string_view parent = leaf.nodeParentName;
    const std::string name = nameText(leaf.nodeParent);
    if (parent == "sequence") {
        // The sequence rows have a single leading text, so they cannot go through
        // removedOrChanged, which passes two.
        if (t.unset)
            return RuleOutcome::line(platform::stringWithFormat(lines.sequenceRemoved, name));
        return RuleOutcome::line(platform::stringWithFormat(lines.sequenceChanged, name, t.oldTimecode, t.newTimecode,
                                                            t.sign, t.difference));
    }
    if (parent == "clipitem" || parent == "clip") {
        const std::string kind = clipKindWord(leaf.nodeParent, KindSearch::Descendants);
        return removedOrChanged(t, platform::stringWithFormat(lines.clipRemoved, kind, name), lines.clipChanged, kind,
                                name);
    }
    if (parent == "generatoritem")
        return RuleOutcome::line(platform::stringWithFormat(lines.generator, name, t.statePhrase()));
    if (parent == "effect")
        return RuleOutcome::line(platform::stringWithFormat(lines.filter, name, t.statePhrase()));
    if (parent == "transitionitem")
        return RuleOutcome::line(platform::stringWithFormat(lines.transition, name, t.statePhrase()));
    if (parent == "marker")
        return RuleOutcome::line(platform::stringWithFormat(lines.marker, name, t.statePhrase()));
    // An empty optional means that no shared row fits and the caller should go on looking. It is
    // not the same as RuleOutcome::nothing, which would end the search.
    return std::nullopt;
}

std::optional<RuleOutcome> trackInSequence(const ChangedLeaf& leaf, const TimingValues& t, const PointLines& lines,
                                           platform::XmlNode sequence)
{
    // The node two levels up may be some other element, and the callers turn the empty result into
    // the fallback.
    if (!sequence.hasName("sequence"))
        return std::nullopt;
    const std::string name = nameText(sequence);
    return removedOrChanged(t, platform::stringWithFormat(lines.trackRemoved, leaf.nodeParentName, name),
                            lines.trackChanged, leaf.nodeParentName, name);
}

} // namespace

RuleOutcome inPointChange(const ChangedLeaf& leaf)
{
    const TimingValues t(leaf);
    if (std::optional<RuleOutcome> shared = sharedPointRows(leaf, t, kInPointLines))
        return std::move(*shared);
    if (leaf.nodeParentName != "audio" && leaf.nodeParentName != "video")
        return RuleOutcome::fallback();
    // In a path such as clipitem/media/video/in, nodeParent is the video element and two steps up
    // is the clip item. The element in between is not checked.
    const platform::XmlNode twoUp = leaf.nodeParent.parent().parent();
    if (isClipElement(twoUp)) {
        const std::string name = nameText(twoUp);
        return removedOrChanged(t,
                                platform::stringWithFormat("In Point of %@ clip %@ removed", leaf.nodeParentName, name),
                                "In Point of %@ clip %@ changed from %@ to %@ (%@%i)", leaf.nodeParentName, name);
    }
    return trackInSequence(leaf, t, kInPointLines, twoUp).value_or(RuleOutcome::fallback());
}

RuleOutcome outPointChange(const ChangedLeaf& leaf)
{
    const TimingValues t(leaf);
    if (std::optional<RuleOutcome> shared = sharedPointRows(leaf, t, kOutPointLines))
        return std::move(*shared);
    // Unlike the in point, only an audio element has out point rows of its own.
    if (leaf.nodeParentName != "audio")
        return RuleOutcome::fallback();
    const platform::XmlNode twoUp = leaf.nodeParent.parent().parent();
    if (isClipElement(twoUp)) {
        const std::string name = nameText(twoUp);
        if (t.unset)
            return RuleOutcome::line(platform::stringWithFormat("Out Point of audio clip %@ removed", name));
        // The track word is fixed text here because only audio gets this far. That leaves one
        // leading text, so the line is built directly instead of through removedOrChanged.
        return RuleOutcome::line(platform::stringWithFormat("Out Point of audio clip %@ changed from %@ to %@ (%@%i)",
                                                            name, t.oldTimecode, t.newTimecode, t.sign, t.difference));
    }
    return trackInSequence(leaf, t, kOutPointLines, twoUp).value_or(RuleOutcome::fallback());
}

} // namespace reelkeep
