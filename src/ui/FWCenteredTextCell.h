#pragma once

#include <QStyledItemDelegate>

namespace reelkeep::ui {

// Text centred vertically in its row as a block of lineCount lines (LineCountRole, 1 unset); a
// truncated text gets no expansion tool tip.
class FWCenteredTextCell final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static QRectF titleRectForBounds(const QRectF& bounds, int lineCount, qreal lineHeight);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
};

} // namespace reelkeep::ui
