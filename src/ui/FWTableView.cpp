#include "ui/FWTableView.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QStyledItemDelegate>

namespace reelkeep::ui {

namespace {
// Rows are chosen whole: the focus shows round the table, never as a box round one of a row's cells.
class RowCell : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->state &= ~QStyle::State_HasFocus;
    }
};
} // namespace

FWTableView::FWTableView(QWidget* parent) : QTableView(parent)
{
    setItemDelegate(new RowCell(this));
    // Tab leaves the table for the next control; the arrows move between rows.
    setTabKeyNavigation(false);
}

QMenu* FWTableView::menuForEvent(const QPoint& position)
{
    const int row = rowAt(position.y());
    if (row >= 0)
        selectRow(row);
    return m_menu;
}

void FWTableView::contextMenuEvent(QContextMenuEvent* event)
{
    if (QMenu* menu = menuForEvent(viewport()->mapFrom(this, event->pos())))
        menu->popup(event->globalPos());
}

} // namespace reelkeep::ui
