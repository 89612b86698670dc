#pragma once

#include "changes/picture/ChangePicture.h"
#include "platform/xml/XmlNode.h"

#include <vector>

namespace reelkeep {

// An item on a track (a clip, a generator or a transition) and where it sits on the sequence.
struct TrackItem {
    platform::XmlNode node;
    PictureSpan place;
    bool isTransition = false;
};

// The tracks of a sequence as editors stack them: the highest video track first down to V1, then
// A1, A2, ...; each with its medium and number.
struct SequenceTrack {
    platform::XmlNode node;
    TrackMedium medium = TrackMedium::Video;
    int number = 1;
};
std::vector<SequenceTrack> sequenceTracks(platform::XmlNode sequence);

// The items of a track in order. A clip's start or end of -1 (it meets a transition) is taken as the
// middle of that transition.
std::vector<TrackItem> trackItems(platform::XmlNode track);

// A clip's own name, enabled state and markers (placed on the sequence through the clip's in point).
std::string itemName(platform::XmlNode item);
bool itemEnabled(platform::XmlNode item);
std::vector<platform::XmlNode> markersOf(platform::XmlNode element);
PictureSpan clipMarkerPlace(platform::XmlNode marker, const TrackItem& clip);
PictureSpan sequenceMarkerPlace(platform::XmlNode marker);

// The sequence's length in frames: its duration, or the end of its last item when that is later.
PictureSpan sequenceExtent(platform::XmlNode sequence);
// Some ten ticks at a round interval, labelled in the sequence's own timecode.
std::vector<RulerTick> rulerTicks(platform::XmlNode sequence, PictureSpan extent);

} // namespace reelkeep
