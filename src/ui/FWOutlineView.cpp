/*
 * Turns clicks and keys in the version tree into requests for other code. Each row is judged by
 * the record stored on its first column: Delete posts that record through the notification centre,
 * or with Ctrl a request without one, and a right click selects the row before the menu opens.
 */
#include "ui/FWOutlineView.h"

#include "ui/CellRoles.h"
#include "ui/FWNotificationCenter.h"

#include <QContextMenuEvent>
#include <QKeyEvent>

namespace reelkeep::ui {

FWOutlineView::FWOutlineView(QWidget* parent) : QTreeWidget(parent) {}

std::optional<VersionRecord> FWOutlineView::recordOfItem(const QTreeWidgetItem* item)
{
    // No item gives no record, so callers may pass what itemAt returns.
    if (!item)
        return std::nullopt;
    const QVariant record = item->data(0, VersionRecordRole);
    if (!record.canConvert<VersionRecord>())
        return std::nullopt;
    return record.value<VersionRecord>();
}

std::optional<VersionRecord> FWOutlineView::selectedRecord() const
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? std::nullopt : recordOfItem(selected.first());
}

namespace {
bool isRemoveKey(const QKeyEvent& event) { return event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete; }
} // namespace

bool FWOutlineView::event(QEvent* event)
{
    // The window's menu entries carry the same keys: here the outline takes them, once.
    if (event->type() == QEvent::ShortcutOverride && isRemoveKey(*static_cast<QKeyEvent*>(event))) {
        // Accepting the override makes Qt send the key on as a plain key press to keyPressEvent
        // instead of firing a shortcut.
        event->accept();
        return true;
    }
    return QTreeWidget::event(event);
}

void FWOutlineView::keyPressEvent(QKeyEvent* event)
{
    if (!isRemoveKey(*event)) {
        QTreeWidget::keyPressEvent(event);
        return;
    }
    FWNotificationCenter& center = FWNotificationCenter::defaultCenter();
    if (event->modifiers() & Qt::ControlModifier)
        center.postNotificationName(FWNotificationCenter::kDeleteAllBackups);
    else if (auto record = selectedRecord())
        center.postNotificationName(FWNotificationCenter::kDeleteBackup, QVariant::fromValue(*record));
    // Accepted even when nothing was posted, so the key does not travel on to the parent widget.
    event->accept();
}

QMenu* FWOutlineView::menuForEvent(const QPoint& position)
{
    QTreeWidgetItem* item = itemAt(position);
    if (!item)
        return nullptr;
    // A row already selected keeps the selection, so that two versions can be compared from the menu.
    if (!item->isSelected())
        setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect);
    // The menu is held by a QPointer, so a destroyed menu gives null here.
    return recordOfItem(item) ? m_menu.data() : nullptr;
}

void FWOutlineView::contextMenuEvent(QContextMenuEvent* event)
{
    if (QMenu* menu = menuForEvent(event->pos()))
        menu->popup(event->globalPos());
}

} // namespace reelkeep::ui
