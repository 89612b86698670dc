/*
 * Turns a drawing function into icon pixmaps on demand. Both paint and pixmap end in scaledPixmap,
 * which draws on a transparent square and lets the style derive the modes other than Normal. The
 * class keeps no drawn pixmap, so a request uses the palette of that moment.
 */
#include "ui/DrawnIconEngine.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace reelkeep::ui {

DrawnIconEngine::DrawnIconEngine(Drawing draw) : m_draw(std::move(draw)) {}

void DrawnIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state)
{
    const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const int side = std::min(rect.width(), rect.height());
    // At a device ratio of 2, a 16-point square is drawn 32 pixels wide and then fitted into 16
    // points, so no detail is lost.
    QPixmap drawn = scaledPixmap(QSize(side, side) * scale, mode, state, scale);
    drawn.setDevicePixelRatio(scale);
    painter->drawPixmap(QRect(rect.center() - QPoint(side / 2, side / 2), QSize(side, side)), drawn);
}

QPixmap DrawnIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return scaledPixmap(size, mode, state, 1.0);
}

QPixmap DrawnIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal)
{
    // At least 1, because a painter cannot begin on an empty pixmap.
    const int side = std::max(1, std::min(size.width(), size.height()));
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is returned or passed to the style.
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // What the icon is shown on, so that its strokes can stand out from it.
        painter.setBackground(QGuiApplication::palette().color(QPalette::Base));
        m_draw(painter, side);
    }
    if (mode == QIcon::Normal || !qApp)
        return pixmap;
    QStyleOption option;
    option.palette = QApplication::palette();
    return QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
}

QList<QSize> DrawnIconEngine::availableSizes(QIcon::Mode, QIcon::State)
{
    return {{16, 16}, {22, 22}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}};
}

bool DrawnIconEngine::isNull() { return false; }

QIconEngine* DrawnIconEngine::clone() const { return new DrawnIconEngine(m_draw); }

} // namespace reelkeep::ui
