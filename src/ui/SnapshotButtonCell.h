#pragma once

#include <QStyledItemDelegate>

namespace reelkeep::ui {

// The snapshot column: a push button per row; a click sets the row's value, which starts a
// snapshot of that row's project.
class SnapshotButtonCell final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The button's rectangle in a row.
    static QRect buttonRect(const QRect& cell);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
};

} // namespace reelkeep::ui
