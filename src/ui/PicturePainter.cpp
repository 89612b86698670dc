/*
 * Turns a change picture into stacked sequence layouts and paints them, with a legend at the foot.
 * The constructor does all the measuring once for a given width; painting and hit testing then
 * read the same placed boxes, so a point on screen and the clip found there agree. Layout
 * coordinates start at the top of a sequence, and each placed sequence carries the offset that
 * moves them into the drawing. The drawing keeps a reference to the picture and pointers into it,
 * so the picture must outlive it and stay unchanged.
 */
#include "ui/PicturePainter.h"

#include <QFontMetricsF>
#include <algorithm>
#include <QPainter>

namespace reelkeep::ui {

namespace {
constexpr double kTitleHeight = 22;
constexpr double kSequenceGap = 8;
constexpr double kLegendHeight = 22;
// Clip names are dark on every fill: the fills are mid-tones in both palettes.
const QColor kClipText(0x14, 0x17, 0x1a);

QColor colourOf(std::string_view hex) { return QColor(QString::fromLatin1(hex.data(), qsizetype(hex.size()))); }

// The dash pattern is in units of the pen width: at 1.5 the dashes are 6 long and the gaps 4.5.
QPen boxPen(const QColor& colour, BoxStyle style)
{
    QPen pen(colour, 1.5);
    if (style == BoxStyle::Dashed)
        pen.setDashPattern({4, 3});
    return pen;
}

void paintBox(QPainter& painter, const LayoutBox& box, double top)
{
    // Neighbouring clips keep a hairline between them where there is room for one.
    const double gap = box.style == BoxStyle::Filled && box.width > 4 ? 1 : 0;
    const QRectF rect(box.x, top + box.y, box.width - gap, box.height);
    QColor colour = colourOf(box.colour);
    if (box.style == BoxStyle::Filled) {
        if (!box.enabled)
            colour.setAlphaF(0.35);
        painter.fillRect(rect, colour);
    } else {
        painter.setPen(boxPen(colour, box.style));
        painter.setBrush(Qt::NoBrush);
        // Half the 1.5 pen width is taken off each side, so the outline stays inside the box
        // instead of straddling its edge.
        painter.drawRect(rect.adjusted(0.75, 0.75, -0.75, -0.75));
    }
    // Merged runs have no clip and so no name. Dashed boxes and boxes narrower than 24 stay
    // without text as well.
    if (!box.clip || box.style == BoxStyle::Dashed || box.clip->name.empty() || box.width < 24)
        return;
    const QRectF textRect = rect.adjusted(3, 0, -3, 0);
    const QString name =
        painter.fontMetrics().elidedText(QString::fromStdString(box.clip->name), Qt::ElideRight, int(textRect.width()));
    // An ellipsis alone tells nothing: the box stays bare.
    if (name.size() < 3)
        return;
    painter.setPen(box.style == BoxStyle::Filled ? kClipText : colour);
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, name);
}
} // namespace

// Stacks the sequences from the top down. With a first layout 100 high, its title fills 0 to 22,
// its boxes start at 22, and the next title starts at 22 + 100 + 8 = 130. If there is no other
// sequence, the legend starts at 130.
PictureDrawing::PictureDrawing(const ChangePicture& picture, double width) : m_picture(picture), m_width(width)
{
    double top = 0;
    for (const PictureSequence& sequence : picture.sequences) {
        SequenceLayout layout = layoutSequence(sequence, width);
        const double height = kTitleHeight + layout.height + kSequenceGap;
        // The stored top is that of the layout, below the title; paintSequence() steps back by the
        // title height to draw the name.
        m_sequences.push_back({&sequence, std::move(layout), top + kTitleHeight});
        top += height;
    }
    m_legendTop = top;
    m_height = top + kLegendHeight * double(legendRows());
}

// Walks through the legend as paintLegend() does, but only counts rows, because the height must be
// known before anything is painted. Both must keep the same start, advance and wrap test, or the
// last row would fall outside the height or leave a blank one.
int PictureDrawing::legendRows() const
{
    int rows = 1;
    double x = 4;
    const QFontMetricsF metrics{QFont()};
    for (const LegendEntry& entry : pictureLegend()) {
        const double advance =
            30 + metrics.horizontalAdvance(QString::fromLatin1(entry.text.data(), qsizetype(entry.text.size())));
        // The test for x > 4 lets the first entry of a row stay there even if it is wider than the
        // drawing, so no row is left empty.
        if (x > 4 && x + advance > m_width) {
            ++rows;
            x = 4;
        }
        x += advance;
    }
    return rows;
}

// Goes through the boxes in layout order and returns the first hit. Boxes are tested at their full
// width, so the hairline between neighbouring clips still counts as part of the clip on its left.
const PictureClip* PictureDrawing::clipAt(QPointF point) const
{
    for (const Placed& placed : m_sequences)
        for (const LayoutBox& box : placed.layout.boxes)
            if (box.clip && QRectF(box.x, placed.top + box.y, box.width, box.height).contains(point))
                return box.clip;
    return nullptr;
}

// Searches the picture and not the laid-out boxes, so the answer does not depend on the width. The
// line is an index into the picture's lines, not a text.
const PictureClip* PictureDrawing::clipOfLine(std::size_t line) const
{
    for (const PictureSequence& sequence : m_picture.sequences)
        for (const PictureTrack& track : sequence.tracks)
            for (const PictureClip& clip : track.clips)
                if (std::find(clip.lines.begin(), clip.lines.end(), line) != clip.lines.end())
                    return &clip;
    return nullptr;
}

void PictureDrawing::paint(QPainter& painter, const QPalette& palette, const PictureClip* marked) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Placed& placed : m_sequences)
        paintSequence(painter, palette, placed, marked);
    paintLegend(painter, palette);
}

// Paints from back to front: title, track bands, ticks, boxes, then marks. A later step covers an
// earlier one, so the order decides what stays visible.
void PictureDrawing::paintSequence(QPainter& painter, const QPalette& palette, const Placed& placed,
                                   const PictureClip* marked) const
{
    const SequenceLayout& layout = placed.layout;
    const double top = placed.top;
    QFont font = painter.font();
    QFont bold = font;
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(palette.color(QPalette::Text));
    painter.drawText(QRectF(4, top - kTitleHeight, m_width - 8, kTitleHeight), Qt::AlignVCenter,
                     QString::fromStdString(placed.sequence->name));
    // The plain font must be back before the labels, and also because the next sequence takes its
    // base font from the painter.
    painter.setFont(font);
    const QColor quiet = palette.color(QPalette::PlaceholderText);
    for (const LayoutTrack& track : layout.tracks) {
        painter.fillRect(QRectF(layout.timelineLeft, top + track.y, m_width - layout.timelineLeft, track.height),
                         palette.color(QPalette::AlternateBase));
        painter.setPen(quiet);
        painter.drawText(QRectF(4, top + track.y, layout.timelineLeft - 4, track.height), Qt::AlignVCenter,
                         QString::fromStdString(track.label));
    }
    const QFontMetricsF metrics(font);
    double labelsEnd = 0;
    for (const LayoutTick& tick : layout.ticks) {
        // A pen of width 0 is cosmetic: one device pixel wide at any scale of the painter.
        painter.setPen(QPen(palette.color(QPalette::Mid), 0));
        painter.drawLine(QPointF(tick.x, top), QPointF(tick.x, top + layout.height));
        // A label that would run into the one before it is left out: every other one then shows.
        const QString label = QString::fromStdString(tick.label);
        // For example, a label 30 wide at tick 100 runs from 102 to 132 and sets labelsEnd to 138.
        // A tick at 130 would start its label at 132 and is skipped; one at 140 starts at 142 and
        // is drawn. Labels that would cross the right edge are skipped too, while the tick line
        // stays.
        if (tick.x + 2 < labelsEnd || tick.x + 2 + metrics.horizontalAdvance(label) > m_width)
            continue;
        painter.setPen(quiet);
        painter.drawText(QPointF(tick.x + 2, top + PictureMetrics::kRulerHeight - 5), label);
        labelsEnd = tick.x + 2 + metrics.horizontalAdvance(label) + 6;
    }
    for (const LayoutBox& box : layout.boxes) {
        paintBox(painter, box, top);
        // Compares addresses, so marked must point into the same picture this drawing was made
        // from. The ring lies just outside the box and leaves its fill and name readable.
        if (marked && box.clip == marked && box.style != BoxStyle::Dashed) {
            painter.setPen(QPen(palette.color(QPalette::Highlight), 2.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(box.x - 1.5, top + box.y - 1.5, box.width + 3, box.height + 3));
        }
    }
    for (const LayoutMark& mark : layout.marks) {
        // Marks are centred on their x: a transition at 50 covers 48 to 52, other marks 49 to 51.
        const double w = mark.kind == MarkKind::Transition ? 4 : 2;
        painter.fillRect(QRectF(mark.x - w / 2, top + mark.y, w, mark.height), colourOf(mark.colour));
    }
}

void PictureDrawing::paintLegend(QPainter& painter, const QPalette& palette) const
{
    double x = 4;
    double top = m_legendTop;
    const QFontMetricsF metrics{QFont()};
    for (const LegendEntry& entry : pictureLegend()) {
        const QString text = QString::fromLatin1(entry.text.data(), qsizetype(entry.text.size()));
        // Entries that would run off the right edge start a new row, as legendRows counted.
        const double advance = 30 + metrics.horizontalAdvance(text);
        if (x > 4 && x + advance > m_width) {
            top += kLegendHeight;
            x = 4;
        }
        const QRectF swatch(x, top + 5, 12, 12);
        if (entry.style == BoxStyle::Filled) {
            painter.fillRect(swatch, colourOf(entry.colour));
        } else {
            painter.setPen(boxPen(colourOf(entry.colour), entry.style));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(swatch.adjusted(0.75, 0.75, -0.75, -0.75));
        }
        painter.setPen(palette.color(QPalette::Text));
        painter.drawText(QPointF(x + 16, top + 15), text);
        x += advance;
    }
}

} // namespace reelkeep::ui
