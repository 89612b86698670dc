#pragma once

#include "foundation/VersionRecord.h"

#include <QMenu>
#include <QPointer>
#include <QTreeWidget>

#include <optional>

Q_DECLARE_METATYPE(reelkeep::VersionRecord)

namespace reelkeep::ui {

// The version list's outline. Delete or Backspace asks to remove the selected version (nothing on
// a change line); with Ctrl held, the Command key's place here, it asks to remove the whole
// project, selected row or not. The context menu shows over version rows only.
class FWOutlineView final : public QTreeWidget {
    Q_OBJECT
public:
    explicit FWOutlineView(QWidget* parent = nullptr);

    void setContextMenu(QMenu* menu) { m_menu = menu; }
    // Selects the row under the point (viewport coordinates), replacing the selection unless the row
    // is in it, and returns
    // the menu to show there: none over a change line or empty space.
    QMenu* menuForEvent(const QPoint& position);

    // The record of a version row; none for a change line or no item.
    static std::optional<VersionRecord> recordOfItem(const QTreeWidgetItem* item);
    std::optional<VersionRecord> selectedRecord() const;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QPointer<QMenu> m_menu;
};

} // namespace reelkeep::ui
