/*
 * Paints a row title and a push button into one table cell without creating a widget, and turns a
 * left release on the button into segmentClicked. Painting, size hint and hit test all take the
 * button's place from segmentRect(), so the drawn button and the clickable area stay the same. A
 * change to the button's geometry belongs there alone.
 */
#include "ui/FWSegmentedCell.h"

#include "ui/FWImageSubtitleCell.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace reelkeep::ui {

QRect FWSegmentedCell::segmentRect(const QRect& cell, const QFont& font)
{
    const QFontMetrics metrics(FWImageSubtitleCell::labelFont(font));
    const int width = metrics.horizontalAdvance(QString::fromLatin1(kSegmentLabel)) + 20;
    // Kept inside the cell, as the button starts one pixel down: with a 16-pixel font in a
    // 20-pixel row the height is min(24, 19) = 19.
    const int height = std::min(metrics.height() + 8, cell.height() - 1);
    return {cell.x() + kSegmentOffset, cell.y() + 1, width, height};
}

void FWSegmentedCell::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    const QString title = background.text;
    // The style draws the item without its text; the title is drawn below in a narrower rectangle,
    // so that a long one cannot run under the button.
    background.text.clear();
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &background, painter, background.widget);

    const bool highlighted = option.state & QStyle::State_Selected;
    painter->save();
    painter->setFont(option.font);
    painter->setPen(option.palette.color(highlighted ? QPalette::HighlightedText : QPalette::Text));
    // Starts 2 pixels in and is 210 - 8 = 202 wide, which leaves 6 pixels before the button.
    const QRect titleRect(option.rect.x() + 2, option.rect.y(), kSegmentOffset - 8, option.rect.height());
    painter->drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                      option.fontMetrics.elidedText(title, Qt::ElideRight, titleRect.width()));
    painter->restore();

    QStyleOptionButton button;
    button.rect = segmentRect(option.rect, option.font);
    button.text = QString::fromLatin1(kSegmentLabel);
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    button.palette = option.palette;
    painter->save();
    painter->setFont(FWImageSubtitleCell::labelFont(option.font));
    button.fontMetrics = painter->fontMetrics();
    QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter, option.widget);
    painter->restore();
}

QSize FWSegmentedCell::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The 100-pixel height keeps the clamp in segmentRect() from cutting the button; the zero
    // width does not matter, as it is not read.
    const QRect segment = segmentRect(QRect(0, 0, 0, 100), option.font);
    return {segment.right() + 8, std::max(QStyledItemDelegate::sizeHint(option, index).height(), segment.height() + 2)};
}

bool FWSegmentedCell::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                  const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton ||
        !segmentRect(option.rect, option.font).contains(mouse->position().toPoint()))
        return false;
    emit segmentClicked(index);
    return true;
}

} // namespace reelkeep::ui
