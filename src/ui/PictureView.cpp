/*
 * Shows a change picture as a widget and turns mouse positions into clips. The layout is made when
 * first needed, kept for painting and hit testing, and dropped on a resize. The marked clip is a
 * pointer into the widget's own picture and not into the layout, so it stays valid when the layout
 * is made again.
 */
#include "ui/PictureView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace reelkeep::ui {

namespace {
constexpr int kPreferredWidth = 640;
}

PictureView::PictureView(ChangePicture picture, QWidget* parent) : QWidget(parent), m_picture(std::move(picture))
{
    // Without tracking, move events would come only while a button is held, and hovering would
    // show no tooltip.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Picture"));
    setAccessibleDescription(QStringLiteral("Where the version's changes are on the timeline"));
}

const PictureDrawing& PictureView::drawing() const
{
    if (!m_drawing)
        m_drawing = std::make_unique<PictureDrawing>(m_picture, std::max(width(), 1));
    return *m_drawing;
}

// Finds the text's index first, since clips own lines by index. If a text occurs twice, the first
// one counts.
void PictureView::markClipOfLine(const std::string& line)
{
    const auto found = std::find(m_picture.lines.begin(), m_picture.lines.end(), line);
    const PictureClip* clip =
        found == m_picture.lines.end() ? nullptr : drawing().clipOfLine(std::size_t(found - m_picture.lines.begin()));
    if (clip == m_marked)
        return;
    m_marked = clip;
    update();
}

// Scans every second pixel, row by row, and returns a point one pixel right of and below the first
// hit, or (-1, -1) when the clip has no box that is hit.
QPointF PictureView::centreOf(const PictureClip& clip) const
{
    for (int y = 0; y < height(); y += 2)
        for (int x = 0; x < width(); x += 2)
            if (drawing().clipAt(QPointF(x, y)) == &clip)
                return {x + 1.0, y + 1.0};
    return {-1, -1};
}

// Lays out a throwaway drawing, because the width asked about need not be the present one.
int PictureView::heightForWidth(int width) const
{
    return int(std::ceil(PictureDrawing(m_picture, std::max(width, 1)).height()));
}

QSize PictureView::sizeHint() const { return {kPreferredWidth, heightForWidth(std::max(width(), kPreferredWidth))}; }

void PictureView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawing().paint(painter, palette(), m_marked);
}

void PictureView::resizeEvent(QResizeEvent*)
{
    // Laid out again for the new width: the level of detail follows it.
    m_drawing.reset();
}

void PictureView::mouseMoveEvent(QMouseEvent* event)
{
    const PictureClip* clip = drawing().clipAt(event->position());
    if (!clip) {
        QToolTip::hideText();
        return;
    }
    QString text = QString::fromStdString(clip->name);
    for (std::size_t line : clip->lines)
        text += QLatin1Char('\n') + QString::fromStdString(m_picture.lines[line]);
    QToolTip::showText(event->globalPosition().toPoint(), text, this);
}

// Only a left click on a clip marks it and sends its lines; any other press leaves the mark as it
// was.
void PictureView::mousePressEvent(QMouseEvent* event)
{
    const PictureClip* clip = drawing().clipAt(event->position());
    if (!clip || event->button() != Qt::LeftButton)
        return;
    std::vector<std::string> lines;
    for (std::size_t line : clip->lines)
        lines.push_back(m_picture.lines[line]);
    m_marked = clip;
    update();
    emit clipClicked(lines);
}

} // namespace reelkeep::ui
