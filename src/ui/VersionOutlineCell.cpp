/*
 * Sorts each outline index into one of three kinds, a version record, a missing-XML line or a
 * plain change line, and draws, measures and handles the mouse by that kind. Records and
 * missing-XML lines go to two helper cells; plain lines go to the base delegate, prepared by
 * initStyleOption. Painting and measuring use the same tests, so a row's height fits what is drawn
 * in it. A size stored on the item itself comes before all of them.
 */
#include "ui/VersionOutlineCell.h"

#include "ui/CellRoles.h"
#include "ui/FWImageSubtitleCell.h"
#include "ui/FWSegmentedCell.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QTreeView>

#include <cmath>

namespace reelkeep::ui {

namespace {
// Lines up to this length always fit one row.
constexpr qsizetype kShortLine = 69;
// Room the icon and margins take from the column.
constexpr int kLineMargin = 55;
} // namespace

VersionOutlineCell::VersionOutlineCell(QTreeView* outline)
    : QStyledItemDelegate(outline), m_outline(outline), m_recordCell(new FWImageSubtitleCell(this)),
      m_missingXMLCell(new FWSegmentedCell(this))
{
    connect(m_missingXMLCell, &FWSegmentedCell::segmentClicked, this, &VersionOutlineCell::generateXMLClicked);
}

// Matched by the exact start and end of the text, case included, so the wording of the line
// decides how it is drawn, measured and clicked.
bool VersionOutlineCell::isMissingXMLLine(const QString& line)
{
    return line.startsWith(QLatin1String("XML copy ")) && line.endsWith(QLatin1String(" not generated"));
}

int VersionOutlineCell::lineRowHeight(const QString& line, const QFont& font, int columnWidth, int indentation)
{
    if (line.size() <= kShortLine)
        return kLineHeight;
    // With a 300 wide column and an indentation of 20, room is 300 - 20 - 55 = 225; a text 500
    // wide gives 2.2, rounded up to 3 rows, or 54 in height.
    const qreal room = columnWidth - indentation - kLineMargin;
    // A column narrower than its margins would make the division below meaningless or negative.
    if (room <= 0)
        return kLineHeight;
    const qreal width = QFontMetricsF(font).horizontalAdvance(line);
    return kLineHeight * std::max(1, static_cast<int>(std::ceil(width / room)));
}

bool VersionOutlineCell::isRecord(const QModelIndex& index) { return index.data(VersionRecordRole).isValid(); }

void VersionOutlineCell::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (isRecord(index))
        m_recordCell->paint(painter, option, index);
    else if (isMissingXMLLine(index.data().toString()))
        m_missingXMLCell->paint(painter, option, index);
    else
        QStyledItemDelegate::paint(painter, option, index);
}

void VersionOutlineCell::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (isRecord(index))
        return;
    // Small icons, and room for one on every line, so that the texts line up.
    option->decorationSize = QSize(kLineIconSize, kLineIconSize);
    option->features |= QStyleOptionViewItem::HasDecoration;
}

QSize VersionOutlineCell::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // A row that holds a widget (a picture) was measured by its owner.
    if (const QVariant measured = index.data(Qt::SizeHintRole); measured.isValid())
        return measured.toSize();
    const int width = QStyledItemDelegate::sizeHint(option, index).width();
    if (isRecord(index))
        return {width, kRecordRowHeight};
    const QString line = index.data().toString();
    if (isMissingXMLLine(line))
        return {width, std::max(kLineHeight, m_missingXMLCell->sizeHint(option, index).height())};
    // The height comes from the header's current section, so the view must lay out its items again
    // when that section is resized.
    return {width, lineRowHeight(line, option.font, m_outline->header()->sectionSize(0), m_outline->indentation())};
}

bool VersionOutlineCell::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                     const QModelIndex& index)
{
    // Only the Generate XML control tracks the mouse.
    if (!isRecord(index) && isMissingXMLLine(index.data().toString()))
        return m_missingXMLCell->editorEvent(event, model, option, index);
    // The base class is not asked, so a click on a record or a plain line changes nothing in the
    // model.
    return false;
}

} // namespace reelkeep::ui
