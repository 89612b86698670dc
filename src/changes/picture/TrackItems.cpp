/*
 * Reads a sequence's XML into tracks, placed items, marker spans and ruler ticks, all counted in
 * sequence frames. sequenceTracks lists the tracks, trackItems places one track's items and
 * settles their open edges, and sequenceExtent runs both to find how far the sequence reaches. The
 * extent handed to rulerTicks decides how far apart the ticks stand. Nothing is kept between
 * calls, so each call walks the XML again.
 */
#include "changes/picture/TrackItems.h"

#include "changes/wording/Timecode.h"
#include "platform/text/IntegerValue.h"

#include <algorithm>
#include <array>

namespace reelkeep {
namespace {

using platform::XmlNode;

// A missing child reads as -1, the same value that marks an edge meeting a transition, so callers
// cover both cases with one test for a negative frame.
std::int64_t frameOf(XmlNode element, std::string_view child)
{
    const XmlNode value = element.firstChildNamed(child);
    return value ? integerValue(value.stringValue()) : -1;
}

std::vector<XmlNode> childrenNamed(XmlNode element, std::string_view name)
{
    std::vector<XmlNode> found;
    for (XmlNode child = element.firstChild(); child; child = child.nextSibling()) {
        if (child.hasName(name))
            found.push_back(child);
    }
    return found;
}

bool isTrackItem(XmlNode node)
{
    return node.hasName("clipitem") || node.hasName("generatoritem") || node.hasName("transitionitem");
}

std::int64_t middleOf(const TrackItem& transition) { return (transition.place.start + transition.place.end) / 2; }

// A start or end of -1 meets the transition beside it.
void resolveTransitionEdges(std::vector<TrackItem>& items)
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        TrackItem& item = items[i];
        if (item.isTransition)
            continue;
        // After a transition from 100 to 120, a clip with start -1 starts at 110; with no
        // transition before it, it starts at 0.
        if (item.place.start < 0)
            item.place.start = i > 0 && items[i - 1].isTransition ? middleOf(items[i - 1]) : 0;
        // The start has to be settled first: an end with no transition after it falls back to the
        // start, which leaves an item of no length.
        if (item.place.end < 0)
            item.place.end =
                i + 1 < items.size() && items[i + 1].isTransition ? middleOf(items[i + 1]) : item.place.start;
        item.place.end = std::max(item.place.end, item.place.start);
    }
}

} // namespace

std::vector<SequenceTrack> sequenceTracks(XmlNode sequence)
{
    const XmlNode media = sequence.firstChildNamed("media");
    std::vector<SequenceTrack> tracks;
    const std::vector<XmlNode> video = childrenNamed(media.firstChildNamed("video"), "track");
    // The unsigned index is lowered inside the condition, so the loop ends cleanly at 0 and on an
    // empty list. Three tracks come out numbered 3, 2, 1.
    for (std::size_t i = video.size(); i-- > 0;)
        tracks.push_back({video[i], TrackMedium::Video, static_cast<int>(i + 1)});
    const std::vector<XmlNode> audio = childrenNamed(media.firstChildNamed("audio"), "track");
    for (std::size_t i = 0; i < audio.size(); ++i)
        tracks.push_back({audio[i], TrackMedium::Audio, static_cast<int>(i + 1)});
    return tracks;
}

std::vector<TrackItem> trackItems(XmlNode track)
{
    std::vector<TrackItem> items;
    for (XmlNode child = track.firstChild(); child; child = child.nextSibling()) {
        if (isTrackItem(child))
            items.push_back({child, {frameOf(child, "start"), frameOf(child, "end")}, child.hasName("transitionitem")});
    }
    resolveTransitionEdges(items);
    return items;
}

std::string itemName(XmlNode item) { return item.firstChildNamed("name").stringValue(); }

bool itemEnabled(XmlNode item) { return item.firstChildNamed("enabled").stringValue() != "FALSE"; }

std::vector<XmlNode> markersOf(XmlNode element) { return childrenNamed(element, "marker"); }

PictureSpan clipMarkerPlace(XmlNode marker, const TrackItem& clip)
{
    const std::int64_t clipIn = std::max<std::int64_t>(frameOf(clip.node, "in"), 0);
    // Marker frames count from the start of the clip's media. For a clip placed at 200 with in
    // point 50, a marker at 80 lands on 230. Nothing is clamped, so a marker before the in point
    // lands before the clip.
    const std::int64_t in = clip.place.start + frameOf(marker, "in") - clipIn;
    const std::int64_t out = frameOf(marker, "out");
    return {in, out < 0 ? in : clip.place.start + out - clipIn};
}

PictureSpan sequenceMarkerPlace(XmlNode marker)
{
    const std::int64_t in = std::max<std::int64_t>(frameOf(marker, "in"), 0);
    // An out of -1 is below the in point, so the marker becomes a single frame position.
    return {in, std::max(in, frameOf(marker, "out"))};
}

PictureSpan sequenceExtent(XmlNode sequence)
{
    // At least one frame, so that the extent is never empty.
    std::int64_t end = std::max<std::int64_t>(frameOf(sequence, "duration"), 1);
    for (const SequenceTrack& track : sequenceTracks(sequence)) {
        for (const TrackItem& item : trackItems(track.node))
            end = std::max(end, item.place.end);
    }
    return {0, end};
}

std::vector<RulerTick> rulerTicks(XmlNode sequence, PictureSpan extent)
{
    const XmlNode timebaseNode = sequence.firstChildNamed("rate").firstChildNamed("timebase");
    const std::int64_t timebase =
        std::max<std::int64_t>(timebaseNode ? integerValue(timebaseNode.stringValue()) : 30, 1);
    constexpr std::array<std::int64_t, 14> kSeconds{1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1800, 3600, 7200};
    std::int64_t step = kSeconds.back() * timebase;
    for (std::int64_t seconds : kSeconds) {
        // The first interval that gives a quotient of 10 or less wins, which means at most 11
        // ticks. With timebase 25 and 9000 frames, 30 seconds gives 12 and 60 seconds gives 6, so
        // the step is 1500 frames. When none fits, the longest interval stays.
        if ((extent.end - extent.start) / (seconds * timebase) <= 10) {
            step = seconds * timebase;
            break;
        }
    }
    std::vector<RulerTick> ticks;
    for (std::int64_t frame = extent.start; frame <= extent.end; frame += step)
        ticks.push_back({frame, timecodeFromFrames(std::to_string(frame), sequence)});
    return ticks;
}

} // namespace reelkeep
