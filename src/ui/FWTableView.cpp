/*
 * Selects the row under the pointer, then pops up the menu given to setContextMenu(); with none
 * set, or after its deletion, only the selection changes.
 */
#include "ui/FWTableView.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace reelkeep::ui {

FWTableView::FWTableView(QWidget* parent) : QTableView(parent) {}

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
