#pragma once

#include <QColor>
#include <QStyledItemDelegate>

class QFontMetricsF;

namespace reelkeep::ui {

// A row with an icon, a title and a grey subtitle line below it; a row without a subtitle is drawn
// as plain text. The subtitle is cut by the
// average character width to fit the row less 50 points and ends in "..."; when printing no icon
// is drawn and the size leaves room for none.
class FWImageSubtitleCell : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit FWImageSubtitleCell(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The subtitle as drawn in a row of that width.
    static QString fittedSubtitle(const QString& subtitle, const QFontMetricsF& metrics, qreal rowWidth);
    // The small label font the cells draw their own texts in.
    static QFont labelFont(const QFont& base);
    static QColor defaultSubtitleColor() { return QColor(128, 128, 128); }

    // Where the subtitle is drawn in a frame (its text's top-left corner).
    static QPointF subtitlePoint(const QRectF& frame, qreal subtitleHeight);

protected:
    // Draws the subtitle at the bottom of the frame.
    static void drawSubtitle(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                             const QRectF& frame);
    static bool drawsToScreen(const QPainter* painter);
};

} // namespace reelkeep::ui
