/*
 * Draws project rows in two lines and supplies the pop-up button that lies on the second one.
 * paint puts the title and subtitle on the upper line and a label below; createEditor adds the
 * pop-up, except for export files, and fillPopup loads it from the project's sequence menu. A pick
 * is sent on as sequenceItemPicked with the project and the item's index. paint and popupFrame
 * compute the same middle for the second line, so a change to one needs the other.
 */
#include "ui/FWImagePopupCell.h"

#include "ui/CellRoles.h"
#include "ui/FWPopUpButton.h"
#include "ui/ReelkeepImages.h"
#include "watch/FWProject.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace reelkeep::ui {

namespace {
constexpr qreal kTitleDrop = 5;
constexpr qreal kPopupLeft = 60;
constexpr qreal kPopupHeight = 22;
constexpr int kRowHeight = 50;
} // namespace

FWImagePopupCell::FWImagePopupCell(ProjectForRow projectForRow, QObject* parent)
    : FWImageSubtitleCell(parent), m_projectForRow(std::move(projectForRow))
{
}

// For a row at x 0, y 100, 400 wide and 50 high, the middle is 100 + 5 + 25 = 130, so the pop-up
// starts at 60, 126 and is 340 by 22. It ends at 148, just inside the row; a lower kRowHeight
// would use up that margin.
QRect FWImagePopupCell::popupFrame(const QRectF& frame)
{
    const qreal middle = frame.y() + kTitleDrop + frame.height() / 2;
    return QRect(static_cast<int>(std::ceil(frame.x() + kPopupLeft)), static_cast<int>(std::ceil(middle - 4)),
                 static_cast<int>(std::ceil(frame.width() - kPopupLeft)), static_cast<int>(kPopupHeight));
}

void FWImagePopupCell::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    const QString title = background.text;
    // The style paints the item without its text, which is drawn by hand below; left in, the title
    // would appear twice. Clearing the focus state leaves out the focus frame.
    background.text.clear();
    background.state &= ~QStyle::State_HasFocus;
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &background, painter, background.widget);

    const QRectF frame = option.rect;
    const bool highlighted = option.state & QStyle::State_Selected;
    const QColor text = option.palette.color(highlighted ? QPalette::HighlightedText : QPalette::Text);
    const QFontMetricsF titleMetrics(option.font);
    const QFont label = labelFont(option.font);
    const QFontMetricsF labelMetrics(label);

    // The versions line shares the title's line, at its right end; the path gets what is left.
    const QString subtitle = index.data(SubtitleRole).toString();
    // At most half the row, so that the title keeps some room: in a row 400 wide, a subtitle of
    // 300 gets 200 and the title 400 - 200 - 16 = 184.
    const qreal subtitleWidth =
        subtitle.isEmpty() ? 0 : std::min(labelMetrics.horizontalAdvance(subtitle), frame.width() / 2);
    const QRectF titleFrame(frame.x() + 4, frame.y() + kTitleDrop, frame.width() - subtitleWidth - 16,
                            titleMetrics.height());
    painter->save();
    painter->setFont(option.font);
    painter->setPen(text);
    painter->drawText(titleFrame, Qt::AlignLeft | Qt::AlignVCenter,
                      titleMetrics.elidedText(title, Qt::ElideMiddle, titleFrame.width()));

    const qreal middle = frame.y() + kTitleDrop + frame.height() / 2;
    painter->setFont(label);
    painter->setPen(option.palette.color(highlighted ? QPalette::HighlightedText : QPalette::ButtonText));
    const bool exportFile = index.data(ExportFileRole).toBool();
    // Text drawn at a point sits on its baseline, so adding the ascent puts the label's top at the
    // middle.
    painter->drawText(QPointF(frame.x() + 15, middle + labelMetrics.ascent()),
                      QString::fromLatin1(exportFile ? kExportFileLabel : kBackupLabel));

    if (!subtitle.isEmpty()) {
        painter->setPen(highlighted ? text : defaultSubtitleColor());
        const QRectF subtitleFrame(frame.right() - subtitleWidth - 6, frame.y() + kTitleDrop, subtitleWidth,
                                   titleMetrics.height());
        painter->drawText(subtitleFrame, Qt::AlignRight | Qt::AlignVCenter,
                          fittedSubtitle(subtitle, labelMetrics, subtitleWidth + 50));
    }
    painter->restore();

    // The pop-up is a widget of its own over the row and is told of the selection here. Rows
    // without one give null and are skipped.
    if (auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        if (auto* popup = qobject_cast<FWPopUpButton*>(view->indexWidget(index)))
            popup->setParentHighlighted(highlighted);
}

QSize FWImagePopupCell::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return {FWImageSubtitleCell::sizeHint(option, index).width(), kRowHeight};
}

QWidget* FWImagePopupCell::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto project = m_projectForRow(index.row());
    if (!project || project->isExportFile())
        return nullptr;
    auto* popup = new FWPopUpButton(parent);
    fillPopup(*popup, *project);
    // The handler keeps the project rather than the row number, so a pick still reaches the right
    // project after rows have moved. QComboBox emits activated only for a user's choice, not when
    // fillPopup sets the index.
    connect(popup, &QComboBox::activated, this, [cell = const_cast<FWImagePopupCell*>(this), project](int item) {
        emit cell->sequenceItemPicked(project, item);
    });
    return popup;
}

void FWImagePopupCell::fillPopup(FWPopUpButton& popup, const FWProject& project)
{
    const SequenceMenu menu = project.sequencePopup();
    // Clearing and refilling change the current index; blocked signals keep listeners from seeing
    // those steps.
    const QSignalBlocker quiet(popup);
    popup.clear();
    // Each kind adds exactly one entry, so an index in the pop-up equals the index in the menu,
    // which selectedIndex below depends on.
    for (const SequenceMenuItem& item : menu.items()) {
        switch (item.kind) {
        case SequenceMenuItem::Kind::EntireProject:
            popup.addItem(ReelkeepImages::projectFileIcon(), QString::fromStdString(item.title));
            break;
        case SequenceMenuItem::Kind::Sequence:
            popup.addItem(ReelkeepImages::imageNamed(QStringLiteral("sequence")), QString::fromStdString(item.title),
                          QString::fromStdString(item.uuid.value_or("")));
            break;
        case SequenceMenuItem::Kind::ChooseSequence:
            popup.addItem(QString::fromStdString(item.title));
            break;
        }
    }
    popup.setCurrentIndex(static_cast<int>(menu.selectedIndex()));
}

void FWImagePopupCell::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // Refills from the project itself, not from the model's data for the index.
    auto* popup = qobject_cast<FWPopUpButton*>(editor);
    auto project = m_projectForRow(index.row());
    if (popup && project)
        fillPopup(*popup, *project);
}

void FWImagePopupCell::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                            const QModelIndex&) const
{
    // In a row 400 wide the limit is 340: a hint of 120 is raised to 160, 250 stays, and 500 is
    // cut to 340.
    QRect frame = popupFrame(option.rect);
    // The pop-up is as wide as its longest item needs, never wider than the row.
    frame.setWidth(std::min(frame.width(), std::max(editor->sizeHint().width(), 160)));
    editor->setGeometry(frame);
}

} // namespace reelkeep::ui
