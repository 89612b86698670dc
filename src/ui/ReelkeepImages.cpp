#include "ui/ReelkeepImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace reelkeep::ui {

namespace {

using Drawing = std::function<void(QPainter&, qreal size)>;

QIcon drawnIcon(const Drawing& draw)
{
    QIcon icon;
    for (int size : {16, 22, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter, size);
        icon.addPixmap(pixmap);
    }
    return icon;
}

// A strip of film: the project's frames.
void drawFilmStrip(QPainter& painter, const QRectF& strip, const QColor& body)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(body);
    painter.drawRoundedRect(strip, strip.width() * 0.08, strip.width() * 0.08);
    const qreal hole = strip.width() * 0.1;
    painter.setBrush(QColor(250, 250, 250));
    for (int i = 0; i < 4; ++i) {
        const qreal y = strip.top() + strip.height() * (0.12 + i * 0.22);
        painter.drawRect(QRectF(strip.left() + hole * 0.5, y, hole, hole * 0.8));
        painter.drawRect(QRectF(strip.right() - hole * 1.5, y, hole, hole * 0.8));
    }
}

void drawApplication(QPainter& painter, qreal s)
{
    // A reel on a blue tile, with a numbered tag: kept versions.
    painter.setPen(Qt::NoPen);
    QLinearGradient tile(0, 0, 0, s);
    tile.setColorAt(0, QColor(58, 120, 200));
    tile.setColorAt(1, QColor(30, 70, 140));
    painter.setBrush(tile);
    painter.drawRoundedRect(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92), s * 0.2, s * 0.2);
    const QPointF centre(s * 0.46, s * 0.48);
    painter.setBrush(QColor(235, 238, 242));
    painter.drawEllipse(centre, s * 0.32, s * 0.32);
    painter.setBrush(QColor(40, 80, 150));
    for (int i = 0; i < 5; ++i) {
        QTransform turn;
        turn.translate(centre.x(), centre.y());
        turn.rotate(i * 72.0);
        const QPointF hole = turn.map(QPointF(0, -s * 0.18));
        painter.drawEllipse(hole, s * 0.075, s * 0.075);
    }
    painter.drawEllipse(centre, s * 0.045, s * 0.045);
    painter.setBrush(QColor(245, 170, 40));
    painter.drawRoundedRect(QRectF(s * 0.6, s * 0.62, s * 0.32, s * 0.26), s * 0.05, s * 0.05);
    painter.setPen(QPen(QColor(90, 50, 0), std::max<qreal>(1, s * 0.035)));
    for (int i = 0; i < 3; ++i) {
        const qreal y = s * (0.68 + i * 0.06);
        painter.drawLine(QPointF(s * 0.66, y), QPointF(s * 0.86, y));
    }
}

void drawProjectFile(QPainter& painter, qreal s)
{
    QPainterPath page;
    page.moveTo(s * 0.18, s * 0.06);
    page.lineTo(s * 0.64, s * 0.06);
    page.lineTo(s * 0.84, s * 0.26);
    page.lineTo(s * 0.84, s * 0.94);
    page.lineTo(s * 0.18, s * 0.94);
    page.closeSubpath();
    painter.setPen(QPen(QColor(120, 120, 120), std::max<qreal>(1, s / 32)));
    painter.setBrush(QColor(252, 252, 252));
    painter.drawPath(page);
    drawFilmStrip(painter, QRectF(s * 0.3, s * 0.32, s * 0.42, s * 0.52), QColor(60, 60, 70));
}

void drawSequence(QPainter& painter, qreal s)
{
    // Three clips on a timeline.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(70, 110, 190));
    painter.drawRoundedRect(QRectF(s * 0.06, s * 0.2, s * 0.5, s * 0.26), s * 0.06, s * 0.06);
    painter.setBrush(QColor(110, 170, 80));
    painter.drawRoundedRect(QRectF(s * 0.5, s * 0.54, s * 0.44, s * 0.26), s * 0.06, s * 0.06);
    painter.setBrush(QColor(200, 120, 60));
    painter.drawRoundedRect(QRectF(s * 0.6, s * 0.2, s * 0.34, s * 0.26), s * 0.06, s * 0.06);
    painter.setPen(QPen(QColor(200, 30, 30), std::max<qreal>(1, s / 16)));
    painter.drawLine(QPointF(s * 0.4, s * 0.08), QPointF(s * 0.4, s * 0.92));
}

void drawGenerateXML(QPainter& painter, qreal s)
{
    drawProjectFile(painter, s);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(220, 90, 30));
    painter.drawRoundedRect(QRectF(s * 0.02, s * 0.56, s * 0.66, s * 0.34), s * 0.06, s * 0.06);
    QFont font;
    font.setBold(true);
    font.setPixelSize(std::max(6, static_cast<int>(s * 0.24)));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(s * 0.02, s * 0.56, s * 0.66, s * 0.34), Qt::AlignCenter, QStringLiteral("XML"));
}

} // namespace

QIcon ReelkeepImages::applicationIcon()
{
    static const QIcon icon = drawnIcon(drawApplication);
    return icon;
}

QIcon ReelkeepImages::projectFileIcon()
{
    static const QIcon icon = drawnIcon(drawProjectFile);
    return icon;
}

QIcon ReelkeepImages::imageNamed(const QString& name)
{
    static const QIcon sequence = drawnIcon(drawSequence);
    static const QIcon generateXML = drawnIcon(drawGenerateXML);
    if (name == QLatin1String("sequence"))
        return sequence;
    if (name == QLatin1String("fcp_xml"))
        return generateXML;
    return {};
}

} // namespace reelkeep::ui
