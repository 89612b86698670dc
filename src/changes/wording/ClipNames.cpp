/*
 * Tells clips with equal names apart by adding their place on the tracks. distinctName asks
 * isShared, which looks the name up in a per-sequence table built by countsOf, and appends
 * clipPlacePhrase when the name occurs more than once. The tables are kept as first counted, so
 * one ClipNames object fits a document that does not change meanwhile.
 */
#include "changes/wording/ClipNames.h"

#include "changes/nodes/NodeWalk.h"
#include "changes/wording/Timecode.h"
#include "changes/wording/WordingParts.h"
#include "platform/text/Format.h"

#include <algorithm>

namespace reelkeep {
namespace {

using platform::XmlNode;

bool isOnTrack(XmlNode clip) { return clip.hasName("clipitem") && clip.parent().hasName("track"); }

} // namespace

int trackNumber(XmlNode track)
{
    int number = 0;
    for (XmlNode sibling = track.parent().firstChild(); sibling; sibling = sibling.nextSibling()) {
        // Counting before the comparison includes the track itself: among the siblings format,
        // track, track, the last one gets 2.
        if (sibling.hasName("track"))
            ++number;
        if (sibling == track)
            break;
    }
    return number;
}

std::string ClipNames::distinctName(XmlNode clip)
{
    std::string name = nameText(clip);
    return isShared(clip) ? name + clipPlacePhrase(clip) : name;
}

bool ClipNames::isShared(XmlNode clip)
{
    const XmlNode sequence = nodeParentWithName(clip, "sequence");
    if (!isOnTrack(clip) || !sequence)
        return false;
    const NameCounts& counts = countsOf(sequence);
    const auto found = counts.find(nameText(clip));
    // The clip itself is in the count, so a unique name has 1.
    return found != counts.end() && found->second > 1;
}

// The reference points into m_sequences and holds until a further sequence is added, which may
// move the entries.
const ClipNames::NameCounts& ClipNames::countsOf(XmlNode sequence)
{
    const auto known = std::find_if(m_sequences.begin(), m_sequences.end(),
                                    [&](const auto& entry) { return entry.first == sequence; });
    if (known != m_sequences.end())
        return known->second;
    NameCounts counts;
    for (XmlNode clip : sequence.nodesForXPath(".//clipitem").nodes) {
        // A clip of a sequence nested inside this one belongs to that sequence.
        if (isOnTrack(clip) && nodeParentWithName(clip, "sequence") == sequence)
            ++counts[nameText(clip)];
    }
    return m_sequences.emplace_back(sequence, std::move(counts)).second;
}

std::string clipPlacePhrase(XmlNode clip)
{
    if (!isOnTrack(clip))
        return std::string();
    // Without a start time the phrase begins at " on".
    const std::optional<std::string> start = startTimeForNode(clip);
    const std::string at = start ? platform::stringWithFormat(" at %@", *start) : std::string();
    return platform::stringWithFormat("%@ on %@track %i", at, trackWord(clip), trackNumber(clip.parent()));
}

} // namespace reelkeep
