/*
 * Paints an item in two passes: the style draws the row with its text removed, then the text goes
 * into a rectangle that titleRectForBounds centres from the line count. Tool tip requests end here
 * for items without a tip of their own.
 */
#include "ui/FWCenteredTextCell.h"

#include "ui/CellRoles.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPainter>

namespace reelkeep::ui {

// A row at y 0, 50 high, with two lines of 16 gives top (50 - 32) / 2 = 9 and height 32; a block
// taller than the row starts above it.
QRectF FWCenteredTextCell::titleRectForBounds(const QRectF& bounds, int lineCount, qreal lineHeight)
{
    QRectF title = bounds;
    title.moveTop(bounds.y() + (bounds.height() - lineCount * lineHeight) / 2);
    title.setHeight(lineCount * lineHeight);
    return title;
}

void FWCenteredTextCell::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    const QString text = background.text;
    background.text.clear();
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &background, painter, background.widget);

    const QVariant lines = index.data(LineCountRole);
    // A stored zero, negative or non-numeric value also counts as one line.
    const int lineCount = lines.isValid() ? std::max(1, lines.toInt()) : 1;
    const QRectF title = titleRectForBounds(option.rect, lineCount, option.fontMetrics.lineSpacing());
    painter->save();
    painter->setPen(
        option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(title.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    painter->restore();
}

bool FWCenteredTextCell::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                   const QModelIndex& index)
{
    if (event->type() == QEvent::ToolTip && !index.data(Qt::ToolTipRole).isValid())
        return true;
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

} // namespace reelkeep::ui
