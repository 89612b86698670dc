#pragma once

#include <QIconEngine>

#include <functional>

namespace reelkeep::ui {

// An icon drawn in code at the size and palette it is shown with, so that it stays sharp at every
// scale and follows a palette that changes while the window is open.
class DrawnIconEngine : public QIconEngine {
public:
    using Drawing = std::function<void(QPainter&, qreal size)>;

    explicit DrawnIconEngine(Drawing draw);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    bool isNull() override;
    QIconEngine* clone() const override;

private:
    Drawing m_draw;
};

} // namespace reelkeep::ui
