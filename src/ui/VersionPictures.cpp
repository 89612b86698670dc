/*
 * Puts a picture row as the first child of qualifying version items and keeps it in step with the
 * outline. Clicks on a clip travel from the row to selectLines, and the resulting selection change
 * comes back through markSelectedLine to the pictures. Opening a row stores its state in the
 * settings, and a changed row or column width leads to measure, which stores the new size on the
 * item. Printing draws the open pictures afresh at a higher resolution.
 */
#include "ui/VersionPictures.h"

#include <QToolButton>

#include "ui/FWOutlineView.h"
#include "ui/PicturePainter.h"
#include "ui/PictureDisclosures.h"
#include "ui/PictureView.h"
#include "ui/VersionPictureRow.h"

#include <QHeaderView>
#include <QApplication>
#include <QLayout>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace reelkeep::ui {

namespace {
// The XML version the record was compared with: the next older one in the list.
const VersionRecord* olderXML(const VersionRecord& record, const std::vector<VersionRecord>& versions)
{
    // The record is found by its file, and the search for an XML version goes on from the next
    // entry, which relies on the list running newest first. With 5 (XML), 4 (not XML) and 3 (XML),
    // version 5 is compared with 3. The result points into versions and is valid only as long as
    // that vector is unchanged.
    auto at = std::find_if(versions.begin(), versions.end(),
                           [&](const VersionRecord& version) { return version.file == record.file; });
    if (at == versions.end())
        return nullptr;
    at = std::find_if(std::next(at), versions.end(), [](const VersionRecord& version) { return version.isXML(); });
    return at == versions.end() ? nullptr : &*at;
}
} // namespace

VersionPictures::VersionPictures(FWOutlineView& outline, Settings& settings, QObject* parent)
    : QObject(parent), m_outline(outline), m_settings(settings)
{
    connect(&m_outline, &QTreeWidget::itemSelectionChanged, this, &VersionPictures::markSelectedLine);
    connect(m_outline.header(), &QHeaderView::sectionResized, this, &VersionPictures::measureAll);
}

void VersionPictures::addPictureRow(QTreeWidgetItem* versionItem, const VersionRecord& record,
                                    const std::string& projectFolder, const std::vector<VersionRecord>& versions)
{
    const VersionRecord* older = olderXML(record, versions);
    // A picture needs two XML versions and at least one change line; otherwise the item keeps its
    // lines alone.
    if (!record.isXML() || record.noProcess || record.changelist.empty() || !older || older->noProcess)
        return;
    auto* item = new QTreeWidgetItem;
    // Must be child 0: pictureRow, measureAll and the scrolling in selectLines all look for the
    // picture there.
    versionItem->insertChild(0, item);
    // Enabled but not selectable, so the selection stays on versions and their lines.
    item->setFlags(Qt::ItemIsEnabled);
    item->setData(0, Qt::AccessibleTextRole, QStringLiteral("Picture"));
    auto* row = new VersionPictureRow(record.file, older->file,
                                      PictureDisclosures::isOpen(m_settings, projectFolder, record.version));
    m_outline.setItemWidget(item, 0, row);
    // Rows come top to bottom: Tab goes from the list through the disclosures in that order.
    QWidget::setTabOrder(m_lastDisclosure ? m_lastDisclosure.data() : static_cast<QWidget*>(&m_outline),
                         row->disclosure());
    // Held in a QPointer: once this disclosure is destroyed it reads as null, and the next row
    // added follows the outline directly.
    m_lastDisclosure = row->disclosure();
    // The folder and version are copied into the lambda, since the references passed in need not
    // outlive this call.
    connect(row, &VersionPictureRow::opened, this, [this, projectFolder, version = record.version](bool open) {
        PictureDisclosures::setOpen(m_settings, projectFolder, version, open);
    });
    connect(row, &VersionPictureRow::clipClicked, this,
            [this, versionItem](const std::vector<std::string>& lines) { selectLines(versionItem, lines); });
    connect(row, &VersionPictureRow::resized, this, [this, item] { measure(item); });
    // A row that was created open emitted resized before the connection above existed, so the
    // first measurement is made by hand.
    measure(item);
}

VersionPictureRow* VersionPictures::pictureRow(const QTreeWidgetItem* versionItem) const
{
    if (!versionItem || versionItem->childCount() == 0)
        return nullptr;
    // For a version without a picture, child 0 is a change line that has no widget, and the cast
    // gives null.
    return qobject_cast<VersionPictureRow*>(m_outline.itemWidget(versionItem->child(0), 0));
}

std::optional<QImage> VersionPictures::printedPicture(const std::string& version, int width) const
{
    constexpr double kPrintScale = 3; // 288 dots to the inch on the page's 96
    for (int row = 0; row < m_outline.topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = m_outline.topLevelItem(row);
        const VersionPictureRow* picture = pictureRow(item);
        const auto record = FWOutlineView::recordOfItem(item);
        // A picture that failed has no view, so an open row showing its error label is passed over
        // as well.
        if (!picture || !picture->isOpen() || !picture->pictureView() || !record || record->version != version)
            continue;
        const PictureDrawing drawing(picture->pictureView()->picture(), width);
        // The height is rounded up before scaling so that the last line is not cut: 680 wide and
        // 200.4 high becomes 680 by 201, then 2040 by 603 dots.
        QImage image(QSize(width, int(std::ceil(drawing.height()))) * kPrintScale, QImage::Format_RGB32);
        // Lets the painter go on in the unscaled coordinates that the drawing was laid out in,
        // while the image holds three dots for each.
        image.setDevicePixelRatio(kPrintScale);
        image.fill(Qt::white);
        QPainter painter(&image);
        // Paper is light whatever the screen's palette.
        drawing.paint(painter, QApplication::style()->standardPalette(), nullptr);
        return image;
    }
    return std::nullopt;
}

std::function<std::optional<PrintSources::Image>(const VersionRecord&)>
VersionPictures::picturesForPrinting(std::map<std::string, QImage>& images) const
{
    constexpr int kPrintedWidth = 680; // the page's width in CSS pixels, less its margins
    // The function keeps references to this object and to images, so both must outlive it. Each
    // call that finds an open picture adds its image to the map.
    return [this, &images](const VersionRecord& record) -> std::optional<PrintSources::Image> {
        std::optional<QImage> image = printedPicture(record.version, kPrintedWidth);
        if (!image)
            return std::nullopt;
        const std::string name = "picture:" + record.version;
        // The size in page units, 201 rather than 603 in dots; it must be read before the image is
        // moved away.
        const int height = int(image->deviceIndependentSize().height());
        images[name] = std::move(*image);
        return PrintSources::Image{name, kPrintedWidth, height};
    };
}

void VersionPictures::selectLines(QTreeWidgetItem* versionItem, const std::vector<std::string>& lines)
{
    // The outline selects one row at a time; the clip's other lines join the selection here.
    bool first = true;
    for (int row = 0; row < versionItem->childCount(); ++row) {
        QTreeWidgetItem* line = versionItem->child(row);
        // Lines are matched by their whole text, so two equal lines under the version are both
        // selected.
        if (std::find(lines.begin(), lines.end(), line->text(0).toStdString()) == lines.end())
            continue;
        if (first)
            m_outline.setCurrentItem(line, 0, QItemSelectionModel::ClearAndSelect);
        else
            line->setSelected(true);
        first = false;
    }
    // Scrolls to the picture rather than to the line, so the clicked clip stays in view; without a
    // match nothing moves.
    if (!first)
        m_outline.scrollToItem(versionItem->child(0));
}

void VersionPictures::markSelectedLine()
{
    // When a clip selects several lines, the first one in the selection decides the mark. Pictures
    // of other versions get an empty string in place of their earlier line.
    const QList<QTreeWidgetItem*> selected = m_outline.selectedItems();
    const QTreeWidgetItem* line = selected.isEmpty() ? nullptr : selected.first();
    for (int row = 0; row < m_outline.topLevelItemCount(); ++row) {
        const QTreeWidgetItem* version = m_outline.topLevelItem(row);
        VersionPictureRow* picture = pictureRow(version);
        if (picture && picture->pictureView())
            picture->pictureView()->markClipOfLine(line && line->parent() == version ? line->text(0).toStdString()
                                                                                     : std::string());
    }
}

void VersionPictures::measure(QTreeWidgetItem* pictureItem)
{
    QWidget* row = m_outline.itemWidget(pictureItem, 0);
    if (!row)
        return;
    // The row sits one level below a version, hence two indentations: a 400 wide column with an
    // indentation of 20 leaves 360.
    const int width = m_outline.header()->sectionSize(0) - 2 * m_outline.indentation();
    const int height =
        row->layout()->hasHeightForWidth() ? row->layout()->totalHeightForWidth(width) : row->sizeHint().height();
    // Stored under the size hint role, which VersionOutlineCell::sizeHint reads before its own
    // rules; the layout below makes the view ask for it.
    pictureItem->setSizeHint(0, QSize(width, height));
    m_outline.doItemsLayout();
}

void VersionPictures::measureAll()
{
    for (int row = 0; row < m_outline.topLevelItemCount(); ++row)
        if (const QTreeWidgetItem* version = m_outline.topLevelItem(row); pictureRow(version))
            measure(version->child(0));
}

} // namespace reelkeep::ui
