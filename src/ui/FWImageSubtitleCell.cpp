/*
 * Lays out a row as icon, title and subtitle, leaving just the background and selection to the
 * style. paint moves the left edge of the frame past the icon and hands the same frame to
 * drawSubtitle, so both texts start near the same edge. The text helpers are static and hold no
 * state, which lets other cells reuse the font and the shortening. Whether the subtitle role is
 * valid decides both the drawing path and the row height, so paint and sizeHint must keep testing
 * it alike.
 */
#include "ui/FWImageSubtitleCell.h"

#include "ui/CellRoles.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace reelkeep::ui {

namespace {
constexpr qreal kImageInset = 3;
constexpr qreal kImageSlice = 7;
constexpr qreal kSubtitleMargin = 50;
constexpr int kSubtitleRowHeight = 50;
} // namespace

FWImageSubtitleCell::FWImageSubtitleCell(QObject* parent) : QStyledItemDelegate(parent) {}

// A base of 13 points gives 11.5, and 8 gives 7 rather than 6.5. A font sized in pixels reports -1
// points and so also ends at 7.
QFont FWImageSubtitleCell::labelFont(const QFont& base)
{
    QFont font = base;
    font.setPointSizeF(std::max<qreal>(base.pointSizeF() - 1.5, 7));
    return font;
}

bool FWImageSubtitleCell::drawsToScreen(const QPainter* painter)
{
    return !painter || !painter->device() || painter->device()->devType() != QInternal::Printer;
}

// For 40 characters measuring 240 in a row of 200, the room is 150 and the average 6, so 25
// characters stay before the dots. The dots are not counted in the room; they run into the margin.
QString FWImageSubtitleCell::fittedSubtitle(const QString& subtitle, const QFontMetricsF& metrics, qreal rowWidth)
{
    const qreal width = metrics.horizontalAdvance(subtitle);
    const qreal room = rowWidth - kSubtitleMargin;
    // The empty test also protects the division by size below, since a row narrower than the
    // margin has negative room.
    if (subtitle.isEmpty() || width <= room)
        return subtitle;
    const qreal averageCharacter = width / subtitle.size();
    // The floor of 0 matters because left() with a negative count returns the whole string.
    const auto keep = static_cast<qsizetype>(std::max<qreal>(std::floor(room / averageCharacter), 0));
    return subtitle.left(keep) + QStringLiteral("...");
}

// In a frame at y 0, 50 high, a subtitle of height 14 starts at 9 + 35 - 14 - 1 = 29 and ends at
// 43, one above the bottom of the title's rectangle.
QPointF FWImageSubtitleCell::subtitlePoint(const QRectF& frame, qreal subtitleHeight)
{
    return {frame.x() + 2, (frame.y() + 9) + (frame.height() - 15) - subtitleHeight - 1};
}

void FWImageSubtitleCell::drawSubtitle(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                                       const QRectF& frame)
{
    const QString subtitle = index.data(SubtitleRole).toString();
    if (subtitle.isEmpty())
        return;
    const QFont font = labelFont(option.font);
    const QFontMetricsF metrics(font);
    const bool highlighted = option.state & QStyle::State_Selected;
    const QVariant ownColor = index.data(SubtitleColorRole);
    // Selection wins over the item's own colour, which wins over the default grey.
    const QColor color = highlighted ? option.palette.color(QPalette::HighlightedText)
                                     : (ownColor.isValid() ? ownColor.value<QColor>() : defaultSubtitleColor());
    painter->save();
    painter->setFont(font);
    painter->setPen(color);
    const QPointF topLeft = subtitlePoint(frame, metrics.height());
    painter->drawText(QPointF(topLeft.x(), topLeft.y() + metrics.ascent()),
                      fittedSubtitle(subtitle, metrics, frame.width()));
    painter->restore();
}

void FWImageSubtitleCell::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // A valid but empty subtitle still takes the custom layout; drawSubtitle then draws nothing.
    if (!index.data(SubtitleRole).isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // The row background and selection, without the text and icon drawn by the style.
    const QString title = opt.text;
    opt.text.clear();
    opt.icon = QIcon();
    opt.features &= ~QStyleOptionViewItem::HasDecoration;
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

    QRectF frame = option.rect;
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    if (!icon.isNull() && drawsToScreen(painter)) {
        const QSize imageSize = option.decorationSize;
        // With a decoration 32 wide in a row 50 high, the icon sits at x 3, y 9 and the text frame
        // moves right by 39. Without an icon, or on a printer, the frame keeps the full width.
        const qreal slice = imageSize.width() + kImageSlice;
        const QRectF imageRect(frame.x() + kImageInset,
                               frame.y() + std::ceil((frame.height() - imageSize.height()) / 2), imageSize.width(),
                               imageSize.height());
        icon.paint(painter, imageRect.toRect());
        frame.adjust(slice, 0, 0, 0);
    }

    const QRectF titleFrame(frame.x(), frame.y() + 9, frame.width(), frame.height() - 15);
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(
        option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    const QFontMetricsF metrics(opt.font);
    painter->drawText(titleFrame, Qt::AlignLeft | Qt::AlignTop,
                      metrics.elidedText(title, Qt::ElideRight, titleFrame.width()));
    painter->restore();
    drawSubtitle(painter, option, index, frame);
}

QSize FWImageSubtitleCell::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QSize size = QStyledItemDelegate::sizeHint(option, index) + QSize(static_cast<int>(kImageInset), 0);
    return index.data(SubtitleRole).isValid() ? QSize(size.width(), kSubtitleRowHeight) : size;
}

} // namespace reelkeep::ui
