/*
 * Paints the program's icons in code, with coordinates given as fractions of the icon size so that
 * one drawing serves every size. Application and preferences icons are rendered once into pixmaps,
 * while list icons keep their drawing and are painted when shown. A change line is first mapped to
 * an icon name, and the name is then looked up in a single table of drawings. changeLineImage runs
 * the same drawings into a plain image for a given background.
 */
#include "ui/ReelkeepImages.h"

#include "changes/wording/ChangeIcons.h"
#include "ui/DesktopPalette.h"
#include "ui/DrawnIconEngine.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPolygonF>
#include <QPixmap>

#include <functional>
#include <initializer_list>
#include <map>

namespace reelkeep::ui {

namespace {

// Shared by the table of drawings and the change line lookup, so that both mean the same entry.
// imageNamed refuses this name, and changeLineIcon answers it with projectFileIcon.
const QString kProjectIconName = QStringLiteral("project");

using Drawing = std::function<void(QPainter&, qreal size)>;

// Renders the drawing afresh at seven sizes, so small icons get their minimum pen widths instead
// of a shrunken large picture. Pixmaps need a running QGuiApplication, so this must not be called
// before one exists.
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

// Icons shown in the lists are drawn when shown, in the palette of that moment.
QIcon listIcon(const Drawing& draw) { return QIcon(new DrawnIconEngine(draw)); }

// The dark strokes of line drawings, light on a dark background: the painter's background is what
// the icon will be shown on (the list's base colour, or the paper).
QColor lineInk(const QPainter& painter)
{
    // White paper has lightness 1.0 and gets the fixed dark grey; a background of 0.2 gets the
    // palette's window text colour instead. The painter's background must therefore be set before
    // a drawing that uses this.
    if (painter.background().color().lightnessF() >= 0.5)
        return QColor(60, 60, 70);
    return QGuiApplication::palette().color(QPalette::WindowText);
}

// The points, given as parts of the icon's size, as a polygon of that size.
QPolygonF scaled(qreal s, std::initializer_list<QPointF> points)
{
    // At size 32 the point (0.5, 0.25) becomes (16, 8).
    QPolygonF polygon;
    for (const QPointF& point : points)
        polygon << point * s;
    return polygon;
}

// A strip of film: the project's frames.
void drawFilmStrip(QPainter& painter, const QRectF& strip, const QColor& body)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(body);
    painter.drawRoundedRect(strip, strip.width() * 0.08, strip.width() * 0.08);
    const qreal hole = strip.width() * 0.1;
    painter.setBrush(QColor(250, 250, 250));
    // Four holes on each side, with tops at 12, 34, 56 and 78 percent of the strip's height. They
    // are inset by half a hole, which is why the right column starts 1.5 hole widths from the
    // edge.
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
    // The gradient runs from top to bottom, since both of its points have x = 0.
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
        // Qt applies the last added step first: the point is rotated about the origin and then
        // moved to the reel's centre. With the two calls swapped, the centre itself would swing
        // round. The first hole lands at (0.46, 0.30) of the size, the other four follow 72
        // degrees apart.
        QTransform turn;
        turn.translate(centre.x(), centre.y());
        turn.rotate(i * 72.0);
        const QPointF hole = turn.map(QPointF(0, -s * 0.18));
        painter.drawEllipse(hole, s * 0.075, s * 0.075);
    }
    painter.drawEllipse(centre, s * 0.045, s * 0.045);
    // The tag comes after the reel because it overlaps the reel's lower right.
    painter.setBrush(QColor(245, 170, 40));
    painter.drawRoundedRect(QRectF(s * 0.6, s * 0.62, s * 0.32, s * 0.26), s * 0.05, s * 0.05);
    // The pen never gets thinner than one pixel: at size 16 the computed width would be 0.56.
    painter.setPen(QPen(QColor(90, 50, 0), std::max<qreal>(1, s * 0.035)));
    // Lines at 0.68, 0.74 and 0.80 of the size, inside the tag that spans 0.62 to 0.88.
    for (int i = 0; i < 3; ++i) {
        const qreal y = s * (0.68 + i * 0.06);
        painter.drawLine(QPointF(s * 0.66, y), QPointF(s * 0.86, y));
    }
}

void drawProjectFile(QPainter& painter, qreal s)
{
    // One pixel up to size 32, then growing with the icon, for example 4 pixels at 128.
    painter.setPen(QPen(QColor(120, 120, 120), std::max<qreal>(1, s / 32)));
    painter.setBrush(QColor(252, 252, 252));
    // Five points rather than four: the step from (0.64, 0.06) to (0.84, 0.26) cuts off the page's
    // top right corner.
    painter.drawPolygon(scaled(s, {{0.18, 0.06}, {0.64, 0.06}, {0.84, 0.26}, {0.84, 0.94}, {0.18, 0.94}}));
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
    // Drawn last so that the red line runs over the first clip, which it crosses at 0.4 of the
    // width.
    painter.setPen(QPen(QColor(200, 30, 30), std::max<qreal>(1, s / 16)));
    painter.drawLine(QPointF(s * 0.4, s * 0.08), QPointF(s * 0.4, s * 0.92));
}

void drawGenerateXML(QPainter& painter, qreal s)
{
    // The page goes first; the label then covers its lower part and sticks out past its left edge.
    drawProjectFile(painter, s);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(220, 90, 30));
    painter.drawRoundedRect(QRectF(s * 0.02, s * 0.56, s * 0.66, s * 0.34), s * 0.06, s * 0.06);
    QFont font;
    font.setBold(true);
    // At size 16 the computed height would be 3 pixels and is raised to 6; at 64 it is 15.
    font.setPixelSize(std::max(6, static_cast<int>(s * 0.24)));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(s * 0.02, s * 0.56, s * 0.66, s * 0.34), Qt::AlignCenter, QStringLiteral("XML"));
}

// One clip on the timeline: a coloured bar with a lighter band for its name.
void drawClipBar(QPainter& painter, const QRectF& bar, const QColor& colour)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(bar, bar.height() * 0.18, bar.height() * 0.18);
    painter.setBrush(colour.lighter(150));
    // The band leaves 8 percent free on either side, hence the width of 84 percent.
    painter.drawRect(QRectF(bar.left() + bar.width() * 0.08, bar.top() + bar.height() * 0.18, bar.width() * 0.84,
                            bar.height() * 0.22));
}

void drawClip(QPainter& painter, qreal s)
{
    drawClipBar(painter, QRectF(s * 0.06, s * 0.2, s * 0.88, s * 0.6), QColor(70, 110, 190));
}

void drawSubclip(QPainter& painter, qreal s)
{
    // The part of a clip that was cut out of it.
    drawClipBar(painter, QRectF(s * 0.06, s * 0.32, s * 0.88, s * 0.36), QColor(150, 165, 190));
    // Painted second and taller, so the cut-out part stands in front of the paler whole clip.
    drawClipBar(painter, QRectF(s * 0.32, s * 0.18, s * 0.4, s * 0.64), QColor(70, 110, 190));
}

void drawMulticlip(QPainter& painter, qreal s)
{
    // The angles of a multiclip, side by side.
    const QColor angles[] = {QColor(70, 110, 190), QColor(110, 170, 80), QColor(200, 120, 60), QColor(150, 90, 180)};
    // i % 2 picks the column and i / 2, an integer division, the row: i = 3 gives the cell at
    // (0.52, 0.54), bottom right.
    for (int i = 0; i < 4; ++i) {
        const QRectF cell(s * (0.06 + (i % 2) * 0.46), s * (0.1 + (i / 2) * 0.44), s * 0.42, s * 0.36);
        drawClipBar(painter, cell, angles[i]);
    }
}

void drawBin(QPainter& painter, qreal s)
{
    // An open tray that holds clips.
    painter.setPen(Qt::NoPen);
    // The clip is painted before the tray, which hides its lower edge from 0.36 of the height on,
    // so it seems to stick out of it.
    painter.setBrush(QColor(110, 170, 80));
    painter.drawRoundedRect(QRectF(s * 0.24, s * 0.14, s * 0.5, s * 0.3), s * 0.04, s * 0.04);
    painter.setBrush(QColor(120, 130, 150));
    painter.drawPolygon(scaled(s, {{0.06, 0.36}, {0.94, 0.36}, {0.84, 0.9}, {0.16, 0.9}}));
    painter.setBrush(QColor(90, 100, 120));
    painter.drawRect(QRectF(s * 0.06, s * 0.36, s * 0.88, s * 0.1));
}

// A bracket at the edge of the range, and an arrow pointing into it.
void drawEditPoint(QPainter& painter, qreal s, bool in)
{
    // The two cases mirror each other about the middle: in puts the bracket at 0.22 with its ends
    // reaching right to 0.42, out puts it at 0.78 with ends reaching left to 0.58.
    const qreal edge = in ? 0.22 : 0.78;
    const qreal serif = edge + (in ? 0.2 : -0.2);
    // Only the bracket follows the background through lineInk; the arrow keeps its fixed green or
    // red.
    painter.setPen(QPen(lineInk(painter), std::max<qreal>(1.5, s * 0.1), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawPolyline(scaled(s, {{serif, 0.14}, {edge, 0.14}, {edge, 0.86}, {serif, 0.86}}));
    const qreal tip = in ? 0.94 : 0.06;
    painter.setPen(Qt::NoPen);
    painter.setBrush(in ? QColor(60, 160, 80) : QColor(200, 60, 50));
    painter.drawPolygon(scaled(s, {{0.5, 0.3}, {tip, 0.5}, {0.5, 0.7}}));
}

void drawMarker(QPainter& painter, qreal s)
{
    // The pointed tab a marker hangs on the timeline.
    painter.setPen(QPen(QColor(150, 80, 0), std::max<qreal>(1, s / 16)));
    painter.setBrush(QColor(245, 170, 40));
    // The fourth point, (0.5, 0.9), is the tip at the bottom.
    painter.drawPolygon(scaled(s, {{0.24, 0.1}, {0.76, 0.1}, {0.76, 0.6}, {0.5, 0.9}, {0.24, 0.6}}));
}

void drawFilter(QPainter& painter, qreal s)
{
    // Three lights mixing: what an effect does to a picture.
    painter.setPen(Qt::NoPen);
    // The centres lie about 0.36 of the size apart, less than two radii (0.52), so the circles
    // overlap; the alpha of 190 lets the lower colours show through there.
    const qreal radius = s * 0.26;
    painter.setBrush(QColor(220, 60, 60, 190));
    painter.drawEllipse(QPointF(s * 0.5, s * 0.32), radius, radius);
    painter.setBrush(QColor(60, 180, 80, 190));
    painter.drawEllipse(QPointF(s * 0.32, s * 0.64), radius, radius);
    painter.setBrush(QColor(60, 100, 220, 190));
    painter.drawEllipse(QPointF(s * 0.68, s * 0.64), radius, radius);
}

void drawGear(QPainter& painter, qreal s)
{
    // A toothed wheel: the settings that govern the whole program.
    const QPointF centre(s * 0.5, s * 0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(120, 130, 150));
    // Each tooth is drawn pointing up and turned into place; save and restore keep the rotations
    // from adding up. A tooth reaches from 0.46 to 0.26 of the size from the centre, and the wheel
    // of radius 0.33 painted afterwards covers its inner end.
    for (int tooth = 0; tooth < 8; ++tooth) {
        painter.save();
        painter.translate(centre);
        painter.rotate(tooth * 45.0);
        painter.drawRoundedRect(QRectF(-s * 0.08, -s * 0.46, s * 0.16, s * 0.2), s * 0.03, s * 0.03);
        painter.restore();
    }
    painter.drawEllipse(centre, s * 0.33, s * 0.33);
    painter.setBrush(QColor(90, 100, 120));
    painter.drawEllipse(centre, s * 0.2, s * 0.2);
    painter.setBrush(QColor(235, 238, 242));
    painter.drawEllipse(centre, s * 0.1, s * 0.1);
}

void drawVersionStack(QPainter& painter, qreal s)
{
    // Kept versions stacked, the newest in front with its number tag.
    painter.setPen(QPen(QColor(120, 120, 120), std::max<qreal>(1, s / 32)));
    // Counts down so the front page is painted last. Page 2 sits 0.2 of the size further right and
    // higher than page 0, which alone is nearly white.
    for (int page = 2; page >= 0; --page) {
        const qreal offset = page * s * 0.1;
        painter.setBrush(page == 0 ? QColor(252, 252, 252) : QColor(215, 220, 228));
        painter.drawRoundedRect(QRectF(s * 0.14 + offset, s * 0.3 - offset, s * 0.56, s * 0.62), s * 0.04, s * 0.04);
    }
    drawFilmStrip(painter, QRectF(s * 0.26, s * 0.42, s * 0.3, s * 0.4), QColor(60, 60, 70));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(245, 170, 40));
    painter.drawRoundedRect(QRectF(s * 0.5, s * 0.7, s * 0.3, s * 0.2), s * 0.04, s * 0.04);
}

const Drawing* drawingNamed(const QString& name)
{
    // Built on the first call and never changed or destroyed before program exit, so the pointers
    // returned from it stay valid for callers that hold on to them.
    static const std::map<QString, Drawing> drawings = {
        {QStringLiteral("sequence"), drawSequence},
        {QStringLiteral("fcp_xml"), drawGenerateXML},
        {QStringLiteral("clip"), drawClip},
        {QStringLiteral("subclip"), drawSubclip},
        {QStringLiteral("multiclip"), drawMulticlip},
        {QStringLiteral("bin"), drawBin},
        {QStringLiteral("inpoint"), [](QPainter& painter, qreal s) { drawEditPoint(painter, s, true); }},
        {QStringLiteral("outpoint"), [](QPainter& painter, qreal s) { drawEditPoint(painter, s, false); }},
        {QStringLiteral("marker"), drawMarker},
        {QStringLiteral("filter"), drawFilter},
        {kProjectIconName, drawProjectFile},
    };
    const auto drawing = drawings.find(name);
    return drawing != drawings.end() ? &drawing->second : nullptr;
}

} // namespace

QIcon ReelkeepImages::generalPreferencesIcon()
{
    // Rendered on first use and kept. A later palette change has no effect on it, which is fine as
    // the gear uses fixed colours only.
    static const QIcon icon = drawnIcon(drawGear);
    return icon;
}

QIcon ReelkeepImages::managementPreferencesIcon()
{
    static const QIcon icon = drawnIcon(drawVersionStack);
    return icon;
}

QIcon ReelkeepImages::applicationIcon()
{
    static const QIcon icon = drawnIcon(drawApplication);
    return icon;
}

QIcon ReelkeepImages::projectFileIcon()
{
    // One shared icon suffices, as its engine paints anew for each showing.
    static const QIcon icon = listIcon(drawProjectFile);
    return icon;
}

QIcon ReelkeepImages::imageNamed(const QString& name)
{
    // The project drawing is withheld here and reached through projectFileIcon; for that name, as
    // for an unknown or empty one, the result is a null icon.
    const Drawing* drawing = name != kProjectIconName ? drawingNamed(name) : nullptr;
    return drawing ? listIcon(*drawing) : QIcon();
}

QIcon ReelkeepImages::changeLineIcon(const std::string& line)
{
    const QString name = changeLineIconName(line);
    // A line without an icon gives an empty name, which imageNamed turns into a null icon.
    return name == kProjectIconName ? projectFileIcon() : imageNamed(name);
}

QImage ReelkeepImages::changeLineImage(const std::string& line, int size, const QColor& background)
{
    // Asks the table directly, not imageNamed, so lines with the project icon get a picture here
    // as well. With no drawing the image is null.
    const Drawing* drawing = drawingNamed(changeLineIconName(line));
    if (!drawing)
        return {};
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Fills nothing, the image stays transparent; it only tells lineInk which ground the picture
    // will lie on.
    painter.setBackground(background);
    (*drawing)(painter, size);
    return image;
}

QString ReelkeepImages::changeLineIconName(const std::string& line)
{
    const std::optional<ChangeIcon> icon = iconForString(line);
    if (!icon)
        return {};
    // The file type alternative carries no name used here and stands for the project drawing; the
    // other one is a resource whose file name decides.
    if (std::holds_alternative<FileTypeIcon>(*icon))
        return kProjectIconName;
    // baseName drops the folder and everything from the first dot, so "clip.png" becomes "clip",
    // which must match a key of the table to be drawn.
    return QFileInfo(QString::fromStdString(std::get<ResourceIcon>(*icon).fileName)).baseName();
}

} // namespace reelkeep::ui
