/*
 * Checks the text fitting, geometry, colours and mouse handling of the list cells, the popup
 * button and the table view. The layout tests call static functions with fixed rectangles and
 * compare the results with sums written out in the test, while the others build real widgets or
 * mouse events. A slot ending in _data supplies rows to the slot of the same name, which QtTest
 * runs once for each row. QTEST_MAIN creates the application object that fonts and widgets need.
 */
#include "ui/FWCenteredTextCell.h"
#include "ui/FWImagePopupCell.h"
#include "ui/FWImageSubtitleCell.h"
#include "ui/FWPopUpButton.h"
#include "ui/FWSegmentedCell.h"
#include "ui/FWTableView.h"

#include <QFontMetricsF>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

using namespace reelkeep::ui;

class CellsTest : public QObject {
    Q_OBJECT
private slots:
    void subtitleIsCutByTheAverageCharacterWidth_data()
    {
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<qreal>("rowWidth");
        QTest::addColumn<bool>("cut");
        QTest::newRow("narrow fits whole") << "18 Dec 2026   1.2 MB" << 400.0 << false;
        // Less the 50, a row of 200 leaves 150 points for 80 wide letters, so the text has to be
        // cut.
        QTest::newRow("wider than row less 50") << QString(80, 'w') << 200.0 << true;
        // The room is negative here, 10 - 50 = -40, yet an empty text must come back without dots.
        // As it is not cut, the test also returns before it divides by the text's length.
        QTest::newRow("empty stays empty") << "" << 10.0 << false;
    }
    void subtitleIsCutByTheAverageCharacterWidth()
    {
        QFETCH(QString, subtitle);
        QFETCH(qreal, rowWidth);
        QFETCH(bool, cut);
        const QFontMetricsF metrics(QFont{});
        const QString fitted = FWImageSubtitleCell::fittedSubtitle(subtitle, metrics, rowWidth);
        if (!cut) {
            QCOMPARE(fitted, subtitle);
            return;
        }
        // The cut goes by the mean width of this very text. If a 'w' were 10 points wide, 150 / 10
        // would keep 15 letters; the three dots are added after them and are not counted in the
        // room.
        const qreal average = metrics.horizontalAdvance(subtitle) / subtitle.size();
        const int keep = static_cast<int>(std::floor((rowWidth - 50) / average));
        QCOMPARE(fitted, subtitle.left(keep) + "...");
    }

    void subtitleSitsAtTheBottomOfTheRow()
    {
        // The expected y is 131: the 12 passed as second argument is taken off, so a larger value
        // would move the point up.
        const QPointF point = FWImageSubtitleCell::subtitlePoint(QRectF(10, 100, 300, 50), 12);
        QCOMPARE(point, QPointF(12, 100 + 9 + 35 - 12 - 1));
    }

    void popupSitsRightOfTheBackupLabel()
    {
        // x + 60, middle - 4 with middle = y + 5 + h / 2, height 22, rounded up.
        QCOMPARE(FWImagePopupCell::popupFrame(QRectF(0.5, 100, 400, 50)), QRect(61, 126, 340, 22));
    }

    void popupTitleColourFollowsTheRowUntilTheMouseIsOver()
    {
        FWPopUpButton popup;
        const QColor normal = popup.palette().color(QPalette::ButtonText);
        const QColor selected = popup.palette().color(QPalette::HighlightedText);
        QCOMPARE(popup.titleColor(), normal);
        popup.setParentHighlighted(true);
        QCOMPARE(popup.titleColor(), selected);
        popup.setShowingBorder(true); // the mouse came in
        QCOMPARE(popup.titleColor(), normal);
        // The row's highlight was never cleared, only overruled by the border, so its colour has
        // to return.
        popup.setShowingBorder(false);
        QCOMPARE(popup.titleColor(), selected);
    }

    void segmentIsPressed210PointsRight_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<bool>("pressed");
        QTest::newRow("on the segment") << FWSegmentedCell::kSegmentOffset + 5 << true;
        QTest::newRow("on the title") << 20 << false;
    }
    void segmentIsPressed210PointsRight()
    {
        QFETCH(int, x);
        QFETCH(bool, pressed);
        QStandardItemModel model(1, 1);
        model.setItem(0, 0, new QStandardItem("XML copy 00003 not generated"));
        FWSegmentedCell cell;
        QSignalSpy clicks(&cell, &FWSegmentedCell::segmentClicked);
        QStyleOptionViewItem option;
        // The row begins at x = 0, so the event's x is also the distance from the row's left edge;
        // y = 48 lies inside the row's 40 to 63.
        option.rect = QRect(0, 40, 600, 24);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(x, 48), QPointF(x, 48), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        // The return value and the signal must agree: a hit is reported as handled and emits once,
        // a miss does neither.
        QCOMPARE(cell.editorEvent(&release, &model, option, model.index(0, 0)), pressed);
        QCOMPARE(clicks.size(), pressed ? 1 : 0);
    }

    void centredTextPlacesLinesAsABlock()
    {
        // One line of 14 starts at 10 + 23 = 33. Two lines form a block of 28 that starts at 10 +
        // 16 = 26, so the block is centred as a whole.
        const QRectF bounds(0, 10, 200, 60);
        QCOMPARE(FWCenteredTextCell::titleRectForBounds(bounds, 1, 14).top(), 10 + (60 - 14) / 2.0);
        QCOMPARE(FWCenteredTextCell::titleRectForBounds(bounds, 2, 14).top(), 10 + (60 - 28) / 2.0);
        QCOMPARE(FWCenteredTextCell::titleRectForBounds(bounds, 2, 14).height(), 28.0);
    }

    void rightClickSelectsTheRowUnderThePointer()
    {
        QStandardItemModel model(3, 1);
        FWTableView table;
        QMenu menu;
        table.setModel(&model);
        table.setContextMenu(&menu);
        table.resize(300, 300);
        table.show();
        // Another row is selected beforehand, so that the check for a single selected row proves
        // the selection moved and did not grow.
        table.selectRow(0);
        // Two pixels below the top edge of the third row, well clear of the border between rows.
        const int rowTwo = table.rowViewportPosition(2) + 2;
        QCOMPARE(table.menuForEvent(QPoint(10, rowTwo)), &menu);
        QCOMPARE(table.selectionModel()->selectedRows().size(), 1);
        QCOMPARE(table.selectionModel()->selectedRows().first().row(), 2);
        // Below the last row the selection stays.
        table.menuForEvent(QPoint(10, 290));
        QCOMPARE(table.selectionModel()->selectedRows().first().row(), 2);
    }
};

QTEST_MAIN(CellsTest)
#include "CellsTest.moc"
