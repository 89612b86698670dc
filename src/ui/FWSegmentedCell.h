#pragma once

#include <QStyledItemDelegate>

namespace reelkeep::ui {

// A row title with a momentary "Generate XML" button 210 points to the right of the row's left
// edge; a click there presses it, a click on the title does not.
class FWSegmentedCell final : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr const char* kSegmentLabel = "Generate XML";
    static constexpr int kSegmentOffset = 210;

    using QStyledItemDelegate::QStyledItemDelegate;

    // The button's rectangle in a row.
    static QRect segmentRect(const QRect& cell, const QFont& font);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

signals:
    void segmentClicked(const QModelIndex& index);
};

} // namespace reelkeep::ui
