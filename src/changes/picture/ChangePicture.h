#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace reelkeep {

// What happened to a clip, a transition or a marker in this version.
enum class ClipFate { Unchanged, Changed, Added, Removed, Moved };

// The kinds of change a changed clip had, as flags.
enum ChangeKind : unsigned {
    kTimingChange = 1,
    kEffectChange = 2,
    kMarkerChange = 4,
    kEnabledChange = 8,
    kNameChange = 16,
    kOtherChange = 32,
};

// Frames on the sequence's time.
struct PictureSpan {
    std::int64_t start = 0;
    std::int64_t end = 0;
    bool operator==(const PictureSpan&) const = default;
};

struct PictureClip {
    std::string name;
    PictureSpan place;
    bool enabled = true;
    ClipFate fate = ClipFate::Unchanged;
    unsigned kinds = 0;
    // Where a moved clip was: its span and the index of its old track in the sequence's tracks.
    std::optional<PictureSpan> oldPlace;
    std::optional<std::size_t> oldTrack;
    // Indexes into the picture's lines.
    std::vector<std::size_t> lines;
};

enum class MarkKind { Transition, Marker };

struct PictureMark {
    MarkKind kind = MarkKind::Marker;
    std::string name;
    PictureSpan place;
    ClipFate fate = ClipFate::Unchanged;
    std::vector<std::size_t> lines;
};

enum class TrackMedium { Video, Audio };

struct PictureTrack {
    TrackMedium medium = TrackMedium::Video;
    int number = 1; // V1, V2, ... and A1, A2, ... as the editor numbers them
    std::vector<PictureClip> clips;
    std::vector<PictureMark> marks;
};

// A tick of the time ruler, labelled in the sequence's own timecode.
struct RulerTick {
    std::int64_t frame = 0;
    std::string timecode;
};

struct PictureSequence {
    std::string name;
    ClipFate fate = ClipFate::Changed; // Changed, Added or Removed
    PictureSpan extent;
    std::vector<RulerTick> ruler;
    // Video above audio, as editors show them: the highest video track first, then A1, A2, ...
    std::vector<PictureTrack> tracks;
    // The sequence's own markers.
    std::vector<PictureMark> marks;
    // The lines of the sequence itself (its name, its settings, its markers).
    std::vector<std::size_t> lines;
};

// The picture of one version against the one before it: every sequence that changed, drawn from the
// comparison's own pairing, so that every change line belongs to exactly one clip, transition,
// marker or sequence, or else to the project outside any sequence.
struct ChangePicture {
    std::vector<std::string> lines;
    std::vector<PictureSequence> sequences;
    std::vector<std::size_t> projectLines;

    bool empty() const { return sequences.empty(); }
};

} // namespace reelkeep
