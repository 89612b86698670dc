#pragma once

#include <QPointer>
#include <QTableView>

#include <QMenu>

namespace reelkeep::ui {

// A table whose context menu acts on the row under the pointer: a right click selects that row
// first (replacing the selection); over no row the selection stays as it is.
class FWTableView final : public QTableView {
    Q_OBJECT
public:
    explicit FWTableView(QWidget* parent = nullptr);

    void setContextMenu(QMenu* menu) { m_menu = menu; }
    // Selects the row under the point (viewport coordinates) and returns the menu to show.
    QMenu* menuForEvent(const QPoint& position);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QPointer<QMenu> m_menu;
};

} // namespace reelkeep::ui
