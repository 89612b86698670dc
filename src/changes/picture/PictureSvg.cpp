/*
 * Writes a change picture as one SVG text, with the sequences stacked from the top and the legend
 * below them. Each sequence is placed by layoutSequence, whose coordinates start at zero, and the
 * writers here add the sequence's own top. Heights are computed separately by sequenceHeight, both
 * for the size of the whole image and for stepping from one sequence to the next.
 */
#include "changes/picture/PictureSvg.h"

#include "changes/picture/PictureLayout.h"

#include <cstdio>
#include <sstream>

namespace reelkeep {
namespace {

constexpr double kTitleHeight = 22;
constexpr double kLegendHeight = 22;
constexpr double kFontSize = 11;
// An estimate of a character's width in the font: labels are left out where they would not fit.
constexpr double kCharacterWidth = 6.2;

// Needed for names and labels from the project, which could otherwise break the markup. Other
// bytes pass through unchanged, so UTF-8 text stays as it is.
std::string escaped(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// One decimal is enough for pixels and keeps the text short: 12.34 becomes 12.3.
std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// Leaves the tag open on purpose. The caller ends it with "/>", or adds attributes and a title
// child first.
std::string rect(double x, double y, double width, double height, std::string_view fill, BoxStyle style)
{
    std::string out = "<rect x=\"" + number(x) + "\" y=\"" + number(y) + "\" width=\"" + number(width) +
                      "\" height=\"" + number(height) + "\"";
    if (style == BoxStyle::Filled)
        return out + " fill=\"" + std::string(fill) + "\"";
    out += " fill=\"none\" stroke=\"" + std::string(fill) + "\" stroke-width=\"1.5\"";
    return style == BoxStyle::Dashed ? out + " stroke-dasharray=\"4 3\"" : out;
}

// The title element is what viewers show as a tooltip: the clip's name, then its change lines. The
// clip holds indexes into the picture's lines, so it must be passed with the picture it belongs
// to.
std::string titleOf(const ChangePicture& picture, const PictureClip& clip)
{
    std::string title = clip.name;
    for (std::size_t line : clip.lines)
        title += "\n" + picture.lines[line];
    return "<title>" + escaped(title) + "</title>";
}

void writeBox(const ChangePicture& picture, const LayoutBox& box, double top, std::ostringstream& out)
{
    out << "<g>" << rect(box.x, top + box.y, box.width, box.height, box.colour, box.style)
        << (box.enabled ? "" : " fill-opacity=\"0.35\"") << ">";
    if (box.clip)
        out << titleOf(picture, *box.clip);
    out << "</rect>";
    // A box 60 wide has room for (60 - 6) / 6.2, so 8 characters, and a 12-letter name shows its
    // first 7 and an ellipsis. The layout's narrowest box, 1 wide, gives -0.8, which the cast cuts
    // to 0.
    const std::size_t fits = static_cast<std::size_t>((box.width - 6) / kCharacterWidth);
    // A merged run has no clip and so no name. Old places stay unnamed, since the same clip is
    // already drawn where it is now.
    if (box.clip && box.style != BoxStyle::Dashed && !box.clip->name.empty() && fits >= 3) {
        const std::string name =
            box.clip->name.size() <= fits ? box.clip->name : box.clip->name.substr(0, fits - 1) + "…";
        out << "<text x=\"" << number(box.x + 3) << "\" y=\"" << number(top + box.y + box.height / 2 + 4)
            << "\" class=\"clip\">" << escaped(name) << "</text>";
    }
    out << "</g>\n";
}

void writeSequence(const ChangePicture& picture, const PictureSequence& sequence, double width, double top,
                   std::ostringstream& out)
{
    out << "<text x=\"4\" y=\"" << number(top + 15) << "\" class=\"title\">" << escaped(sequence.name) << "</text>\n";
    // From here on top is the zero line of the layout, below the title that the layout knows
    // nothing of.
    top += kTitleHeight;
    const SequenceLayout layout = layoutSequence(sequence, width);
    // SVG paints later elements over earlier ones, so the order matters: ticks, track strips,
    // clips, marks. The strips cover the tick lines, which stay visible in the ruler and in the
    // gaps between tracks.
    for (const LayoutTick& tick : layout.ticks) {
        out << "<line x1=\"" << number(tick.x) << "\" y1=\"" << number(top) << "\" x2=\"" << number(tick.x)
            << "\" y2=\"" << number(top + layout.height) << "\" class=\"tick\"/>"
            << "<text x=\"" << number(tick.x + 2) << "\" y=\"" << number(top + 11) << "\" class=\"ruler\">"
            << escaped(tick.label) << "</text>\n";
    }
    for (const LayoutTrack& track : layout.tracks) {
        out << rect(layout.timelineLeft, top + track.y, width - layout.timelineLeft, track.height, "#eceef1",
                    BoxStyle::Filled)
            << "/><text x=\"4\" y=\"" << number(top + track.y + track.height / 2 + 4) << "\" class=\"track\">"
            << track.label << "</text>\n";
    }
    for (const LayoutBox& box : layout.boxes)
        writeBox(picture, box, top, out);
    for (const LayoutMark& mark : layout.marks) {
        // Centred on the mark's frame, with transitions twice as wide as other marks.
        const double w = mark.kind == MarkKind::Transition ? 4 : 2;
        out << rect(mark.x - w / 2, top + mark.y, w, mark.height, mark.colour, BoxStyle::Filled) << "><title>"
            << escaped(mark.mark->name) << "</title></rect>\n";
    }
}

void writeLegend(double top, std::ostringstream& out)
{
    double x = 4;
    for (const LegendEntry& entry : pictureLegend()) {
        out << rect(x, top + 5, 12, 12, entry.colour, entry.style) << "/><text x=\"" << number(x + 16) << "\" y=\""
            << number(top + 15) << "\" class=\"legend\">" << entry.text << "</text>\n";
        // Room for the swatch and spacing plus the estimated text width: "Unchanged" takes 30 + 9
        // * 6.2 = 85.8, so the next entry starts at 89.8.
        x += 30 + static_cast<double>(entry.text.size()) * kCharacterWidth;
    }
}

// Must agree with the height layoutSequence arrives at, plus the title and 8 pixels of space
// below. Two tracks give 22 + 18 + 2 * 25 + 8 = 98. If the two drift apart, sequences overlap or
// the legend is cut off.
double sequenceHeight(const PictureSequence& sequence)
{
    return kTitleHeight + PictureMetrics::kRulerHeight +
           static_cast<double>(sequence.tracks.size()) * (PictureMetrics::kTrackHeight + PictureMetrics::kTrackGap) + 8;
}

} // namespace

std::string pictureSvg(const ChangePicture& picture, double width)
{
    // Summed in a pass of its own because the opening tag needs the full height before anything is
    // drawn. A picture without sequences still has room for the legend.
    double height = kLegendHeight;
    for (const PictureSequence& sequence : picture.sequences)
        height += sequenceHeight(sequence);
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << number(width) << "\" height=\"" << number(height)
        << "\" viewBox=\"0 0 " << number(width) << " " << number(height) << "\" font-family=\"sans-serif\" font-size=\""
        << kFontSize << "\">\n"
        << "<style>.title{font-weight:bold;font-size:13px}.ruler,.track,.legend{fill:#444}.clip{fill:#14171a}"
           ".tick{stroke:#c9ced4}</style>\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    double top = 0;
    for (const PictureSequence& sequence : picture.sequences) {
        writeSequence(picture, sequence, width, top, out);
        top += sequenceHeight(sequence);
    }
    writeLegend(top, out);
    out << "</svg>\n";
    return out.str();
}

} // namespace reelkeep
