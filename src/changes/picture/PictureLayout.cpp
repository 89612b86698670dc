/*
 * Turns one sequence into boxes, marks, ticks and track rows in pixels, ready for a drawer.
 * layoutSequence derives a Scale from the sequence's extent and the given width, stacks the rows
 * first, and then fills them from the clips and marks. Old places come after all the rows, because
 * a moved clip may have come from a row further down. The result points into the PictureSequence
 * it was made from, so that sequence must stay alive and unchanged while the layout is used.
 */
#include "changes/picture/PictureLayout.h"

#include <algorithm>
#include <numeric>
#include <optional>

namespace reelkeep {
namespace {

using namespace PictureMetrics;

// These values do more than paint: layoutClips merges narrow neighbours by comparing them, so two
// fates given the same colour and style would also run together in one box.
constexpr std::string_view kAddedColour = "#2e9d4f";
constexpr std::string_view kRemovedColour = "#d23c3c";
constexpr std::string_view kMovedColour = "#2f7de1";
constexpr std::string_view kTimingColour = "#e0a526";
constexpr std::string_view kEffectColour = "#8e5bd6";
constexpr std::string_view kMarkerColour = "#e0672c";
constexpr std::string_view kEnabledColour = "#5f6f86";
constexpr std::string_view kNameColour = "#1fa3b5";
constexpr std::string_view kChangedColour = "#c9a227";
constexpr std::string_view kQuietMarkColour = "#5c646d";

// Maps frames to pixels, with the origin frame landing on left. With left 36, one pixel per frame
// and origin 100, frame 350 is at 36 + 250 = 286.
struct Scale {
    double left;
    double pixelsPerFrame;
    std::int64_t origin;
    double x(std::int64_t frame) const { return left + static_cast<double>(frame - origin) * pixelsPerFrame; }
};

// One track's clips left to right; neighbours too narrow to see alone merge into runs of one colour.
void layoutClips(const PictureTrack& track, std::size_t index, const LayoutTrack& row, const Scale& scale,
                 SequenceLayout& layout)
{
    // Sorts indexes rather than clips, since the track is const and the boxes keep pointers to its
    // clips. Merging looks only at the latest run, so it needs the clips in order of start; equal
    // starts keep their order in the track.
    std::vector<std::size_t> order(track.clips.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&track](std::size_t a, std::size_t b) {
        return track.clips[a].place.start < track.clips[b].place.start;
    });
    // The box of the run being merged, by index: the boxes may move as they grow.
    std::optional<std::size_t> run;
    for (std::size_t i : order) {
        const PictureClip& clip = track.clips[i];
        LayoutBox box{scale.x(clip.place.start),
                      row.y + 1,
                      std::max(scale.x(clip.place.end) - scale.x(clip.place.start), 1.0),
                      row.height - 2,
                      clip.fate == ClipFate::Removed ? BoxStyle::Outline : BoxStyle::Filled,
                      fateColour(clip.fate, clip.kinds),
                      clip.enabled,
                      &clip,
                      index};
        // Decided before the widening below: a changed clip one pixel wide is drawn three wide but
        // must still be able to open a run.
        const bool tiny = box.width < kDetailWidth;
        if (tiny && run) {
            LayoutBox& merged = layout.boxes[*run];
            // A gap of up to one pixel still joins. A run at x 100, 3 wide, takes in a box at
            // 103.5 that is 1 wide, as 103.5 <= 104, and grows to 4.5. The maximum keeps a run
            // from shrinking when the next clip ends inside it.
            if (merged.colour == box.colour && merged.style == box.style && box.x <= merged.x + merged.width + 1) {
                merged.width = std::max(merged.width, box.x + box.width - merged.x);
                // The box now stands for several clips, so it can no longer name one.
                merged.clip = nullptr;
                continue;
            }
        }
        // Changes are widened so that even a one-frame edit can be seen; unchanged clips keep
        // their true width.
        if (tiny && clip.fate != ClipFate::Unchanged)
            box.width = kDetailWidth;
        layout.boxes.push_back(box);
        // A wide clip ends the run, so a later narrow one can't merge back across it.
        run = tiny ? std::optional<std::size_t>(layout.boxes.size() - 1) : std::nullopt;
    }
}

// Adds a second box for each clip that has an old place, in the row it came from. The box's track
// index is still that of the track holding the clip now. A clip whose old track has no row in this
// layout gets no such box.
void layoutOldPlaces(const PictureSequence& sequence, const Scale& scale, SequenceLayout& layout)
{
    for (std::size_t t = 0; t < sequence.tracks.size(); ++t) {
        for (const PictureClip& clip : sequence.tracks[t].clips) {
            if (!clip.oldPlace || !clip.oldTrack || *clip.oldTrack >= layout.tracks.size())
                continue;
            const LayoutTrack& row = layout.tracks[*clip.oldTrack];
            const double x = scale.x(clip.oldPlace->start);
            layout.boxes.push_back({x, row.y + 1, std::max(scale.x(clip.oldPlace->end) - x, kDetailWidth),
                                    row.height - 2, BoxStyle::Dashed, kMovedColour, clip.enabled, &clip, t});
        }
    }
}

void layoutMarks(const std::vector<PictureMark>& marks, double y, double height, const Scale& scale,
                 SequenceLayout& layout)
{
    // A changed mark gets its colour here because fateColour, given no kinds, would return the
    // colour for other changes.
    for (const PictureMark& mark : marks) {
        // Unchanged marks stay quiet, so that only what changed catches the eye.
        const std::string_view colour = mark.fate == ClipFate::Unchanged ? kQuietMarkColour
                                        : mark.fate == ClipFate::Changed ? kMarkerColour
                                                                         : fateColour(mark.fate, 0);
        layout.marks.push_back({scale.x(mark.place.start), y, height, mark.kind, colour, &mark});
    }
}

std::string trackLabel(const PictureTrack& track)
{
    return (track.medium == TrackMedium::Video ? "V" : "A") + std::to_string(track.number);
}

} // namespace

SequenceLayout layoutSequence(const PictureSequence& sequence, double width)
{
    SequenceLayout layout;
    layout.width = width;
    layout.timelineLeft = kLabelWidth;
    // At least one frame, so that an empty extent doesn't divide by zero.
    const double span = static_cast<double>(std::max<std::int64_t>(sequence.extent.end - sequence.extent.start, 1));
    // Four pixels stay free at the right edge. A width of 1040 over 1000 frames gives (1040 - 36 -
    // 4) / 1000, one pixel per frame.
    const Scale scale{kLabelWidth, std::max(width - kLabelWidth - 4, 1.0) / span, sequence.extent.start};
    for (const RulerTick& tick : sequence.ruler)
        layout.ticks.push_back({scale.x(tick.frame), tick.timecode});
    double y = kRulerHeight;
    for (const PictureTrack& track : sequence.tracks) {
        layout.tracks.push_back({trackLabel(track), y, kTrackHeight});
        y += kTrackHeight + kTrackGap;
    }
    for (std::size_t t = 0; t < sequence.tracks.size(); ++t) {
        layoutClips(sequence.tracks[t], t, layout.tracks[t], scale, layout);
        layoutMarks(sequence.tracks[t].marks, layout.tracks[t].y, kTrackHeight, scale, layout);
    }
    layoutOldPlaces(sequence, scale, layout);
    // Marks of the sequence itself sit in the lowest six pixels of the ruler, just above the first
    // track.
    layoutMarks(sequence.marks, kRulerHeight - 6, 6, scale, layout);
    layout.height = y;
    return layout;
}

std::string_view fateColour(ClipFate fate, unsigned kinds)
{
    switch (fate) {
    case ClipFate::Unchanged:
        return kUnchangedColour;
    case ClipFate::Added:
        return kAddedColour;
    case ClipFate::Removed:
        return kRemovedColour;
    case ClipFate::Moved:
        return kMovedColour;
    case ClipFate::Changed:
        break;
    }
    // The kinds are bits and several may be set, so the order of these tests is the precedence: a
    // clip both retimed and renamed gets the timing colour. The kinds count only for changed
    // clips.
    if (kinds & kTimingChange)
        return kTimingColour;
    if (kinds & kEffectChange)
        return kEffectColour;
    if (kinds & kMarkerChange)
        return kMarkerColour;
    if (kinds & kEnabledChange)
        return kEnabledColour;
    if (kinds & kNameChange)
        return kNameColour;
    return kChangedColour;
}

const std::vector<LegendEntry>& pictureLegend()
{
    // Built on the first call and shared afterwards. It uses the same constants as fateColour, so
    // a new colour there needs an entry here too.
    static const std::vector<LegendEntry> legend{
        {"Unchanged", kUnchangedColour, BoxStyle::Filled},     {"Added", kAddedColour, BoxStyle::Filled},
        {"Removed", kRemovedColour, BoxStyle::Outline},        {"Moved", kMovedColour, BoxStyle::Filled},
        {"Old place", kMovedColour, BoxStyle::Dashed},         {"Timing", kTimingColour, BoxStyle::Filled},
        {"Effect or filter", kEffectColour, BoxStyle::Filled}, {"Marker", kMarkerColour, BoxStyle::Filled},
        {"Enabled", kEnabledColour, BoxStyle::Filled},         {"Name", kNameColour, BoxStyle::Filled},
        {"Other change", kChangedColour, BoxStyle::Filled},
    };
    return legend;
}

} // namespace reelkeep
