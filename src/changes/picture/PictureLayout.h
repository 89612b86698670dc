#pragma once

#include "changes/picture/ChangePicture.h"

#include <string>
#include <string_view>
#include <vector>

namespace reelkeep {

// How a box is drawn: filled, a removed clip's outline, or a moved clip's old place dashed.
enum class BoxStyle { Filled, Outline, Dashed };

struct LayoutBox {
    double x = 0, y = 0, width = 0, height = 0;
    BoxStyle style = BoxStyle::Filled;
    std::string_view colour; // "#rrggbb"
    bool enabled = true;
    // The clip it shows; none for a run of clips too narrow to draw one by one.
    const PictureClip* clip = nullptr;
    std::size_t track = 0;
};

struct LayoutMark {
    double x = 0, y = 0, height = 0;
    MarkKind kind = MarkKind::Marker;
    std::string_view colour;
    const PictureMark* mark = nullptr;
};

struct LayoutTick {
    double x = 0;
    std::string label;
};

struct LayoutTrack {
    std::string label; // "V1", "A2"
    double y = 0, height = 0;
};

// One sequence placed in a width: the track labels on the left, the ruler above the strips.
struct SequenceLayout {
    double width = 0, height = 0;
    double timelineLeft = 0;
    std::vector<LayoutTick> ticks;
    std::vector<LayoutTrack> tracks;
    std::vector<LayoutBox> boxes;
    std::vector<LayoutMark> marks;
};

namespace PictureMetrics {
inline constexpr double kLabelWidth = 36;
inline constexpr double kRulerHeight = 18;
inline constexpr double kTrackHeight = 22;
inline constexpr double kTrackGap = 3;
// Clips narrower than this are drawn together with their neighbours of the same colour.
inline constexpr double kDetailWidth = 3;
} // namespace PictureMetrics

SequenceLayout layoutSequence(const PictureSequence& sequence, double width);

// The colour of a clip or mark by what happened to it: the first kind of change it had decides.
std::string_view fateColour(ClipFate fate, unsigned kinds);
inline constexpr std::string_view kUnchangedColour = "#9aa3ad";

struct LegendEntry {
    std::string_view text;
    std::string_view colour;
    BoxStyle style;
};
const std::vector<LegendEntry>& pictureLegend();

} // namespace reelkeep
