/*
 * Draws a table cell as a push button and turns a left click on it into a write to the model. No
 * real button widget exists: paint and editorEvent both take the area from buttonRect, so the part
 * that reacts is the part that is drawn.
 */
#include "ui/SnapshotButtonCell.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace reelkeep::ui {

namespace {
constexpr int kButtonWidth = 96;
constexpr int kButtonHeight = 26;
} // namespace

QRect SnapshotButtonCell::buttonRect(const QRect& cell)
{
    // Keeps at least 4 pixels free on each side. A cell 200 wide gets the full 96, starting 52 in;
    // a cell 60 wide gets 52, starting 4 in.
    const int width = std::min(kButtonWidth, cell.width() - 8);
    return {cell.x() + (cell.width() - width) / 2, cell.y() + (cell.height() - kButtonHeight) / 2, width,
            kButtonHeight};
}

void SnapshotButtonCell::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // The item is drawn first for its background and selection only; its text goes on the button,
    // and would otherwise show behind it.
    background.text.clear();
    background.state &= ~QStyle::State_HasFocus;
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &background, painter, background.widget);

    QStyleOptionButton button;
    button.rect = buttonRect(option.rect);
    button.text = index.data(Qt::DisplayRole).toString();
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    button.palette = option.palette;
    button.fontMetrics = option.fontMetrics;
    QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter, option.widget);
}

QSize SnapshotButtonCell::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // 112 by 34: the full button with 8 pixels left and right and 4 above and below.
    return {kButtonWidth + 16, kButtonHeight + 8};
}

bool SnapshotButtonCell::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                     const QModelIndex& index)
{
    // Acts on release, not on press. False leaves the event unhandled here.
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton || !buttonRect(option.rect).contains(mouse->position().toPoint()))
        return false;
    // The value true only signals the click; what follows from it is up to the model's setData.
    model->setData(index, true, Qt::EditRole);
    return true;
}

} // namespace reelkeep::ui
