/*
 * Compares two stored versions by way of the window and checks the page that takes the place of
 * the version list. Samples are stored as numbered versions and opened in the versions pane, where
 * the newest is row 0, and two rows are selected before the comparison is started. The expected
 * lines are worked out separately through PairChangelist, so the page is not measured against
 * itself. The second test follows the link between the picture and the lines in both directions.
 * Every test begins with an emptied home folder and a new controller and window.
 */
#include "UiHarness.h"

#include "changes/changelist/LastDocumentMemo.h"
#include "changes/changelist/PairChangelist.h"
#include "foundation/Progress.h"
#include "history/ChangelistCacheFile.h"
#include "history/PairComparison.h"
#include "support/LoggingWindowBridge.h"
#include "ui/CompareCommand.h"
#include "ui/ComparisonPage.h"
#include "ui/FWOutlineView.h"
#include "ui/MainWindow.h"
#include "ui/PictureView.h"
#include "ui/ProgressSheet.h"
#include "ui/VersionPictureRow.h"
#include "ui/VersionsPane.h"
#include "ui/Workers.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

using namespace reelkeep;
using namespace reelkeep::ui;

namespace {

using uitest::storeSample;

const QString kFolder = uitest::kInterviewVersions;

std::string xmlOf(int number)
{
    // The number is padded to five digits: 3 gives Interview.00003.xml.
    return (uitest::home() + "/" + kFolder + QString("/Interview.%1.xml").arg(number, 5, 10, QChar('0'))).toStdString();
}

QStringList linesOf(const QListWidget* list)
{
    QStringList lines;
    for (int row = 0; row < list->count(); ++row)
        lines << list->item(row)->text();
    return lines;
}

// The lines of newer against older as the comparison itself gives them.
QStringList comparedLines(int older, int newer)
{
    // Bridge, memo and progress are new for each call, so nothing the window has already worked
    // out can reach the expected lines.
    LoggingWindowBridge window;
    LastDocumentMemo memo;
    PairChangelist records(window, memo);
    QuietProgress progress;
    QStringList lines;
    // The newer file goes first here, the reverse of this function's own parameters. Without a
    // record the list stays empty.
    const std::optional<VersionRecord> record = records.changelistForFile(xmlOf(newer), xmlOf(older), progress);
    if (record)
        for (const std::string& line : record->changelist)
            lines << QString::fromStdString(line);
    return lines;
}

// Finds the action by its visible text and gives null when there is none. Its enabled state
// depends on the selection, so the test emits aboutToShow before reading it.
QAction* compareAction(const QMenu* menu)
{
    for (QAction* action : menu->actions())
        if (action->text() == "Compare")
            return action;
    return nullptr;
}

// Searches sequences, then tracks, then clips in their stored order. The pointer leads into
// picture and lasts only as long as that picture is kept unchanged.
const PictureClip* firstClipWithLines(const ChangePicture& picture)
{
    for (const PictureSequence& sequence : picture.sequences)
        for (const PictureTrack& track : sequence.tracks)
            for (const PictureClip& clip : track.clips)
                if (!clip.lines.empty())
                    return &clip;
    return nullptr;
}

// Gives the lines in row order, whatever order they were selected in.
QStringList selectedLinesOf(const QListWidget* list)
{
    QStringList lines;
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->isSelected())
            lines << list->item(row)->text();
    return lines;
}

void ctrlClick(FWOutlineView* outline, QTreeWidgetItem* item)
{
    // A row scrolled out of sight has its rectangle outside the viewport, where a click would miss
    // it.
    outline->scrollToItem(item);
    // The rows settle first: a picture row measured meanwhile moves the rows below it.
    outline->doItemsLayout();
    // The rectangle is in viewport coordinates, so the click goes to the viewport and not to the
    // outline itself.
    QTest::mouseClick(outline->viewport(), Qt::LeftButton, Qt::ControlModifier, outline->visualItemRect(item).center());
}

} // namespace

class CompareTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        uitest::clearHome();
        // The window is built on the controller and the bridge is then given the window, so the
        // order is fixed; cleanup takes the two down in reverse.
        m_controller = std::make_unique<uitest::Controller>();
        m_window = std::make_unique<MainWindow>(*m_controller->controller);
        m_controller->bridge->attach(m_window.get());
    }

    void cleanup()
    {
        // Workers are settled while the window and controller they may report to still exist.
        uitest::settleWorkers(std::chrono::milliseconds(60000));
        m_window.reset();
        m_controller.reset();
    }

    void twoSelectedVersionsAreComparedInPlaceOfTheList()
    {
        REQUIRE_SAMPLES();
        CHECKED(storeSample(1, "Fade inn.xml"));
        CHECKED(storeSample(2, "Fade ut.xml"));
        CHECKED(storeSample(3, "Fade inn og ut.xml"));
        CHECKED(openVersions(3));
        m_window->show();
        FWOutlineView* outline = m_window->versionsPane()->versionOutlineView();
        QMenu* menu = m_window->versionsPane()->outlineMenu();
        // Kept for two checks: the comparison has to differ from these lines, and the list has to
        // show them again afterwards.
        const QStringList newestLines = uitest::changeLinesOf(outline->topLevelItem(0));

        outline->setCurrentItem(outline->topLevelItem(0));
        // Emitted by hand so that the menu brings its actions up to date without being opened. One
        // selected version is not enough to compare.
        emit menu->aboutToShow();
        QVERIFY(!compareAction(menu)->isEnabled());
        // Row 2 is version 1, so with row 0 the pair is version 3 against version 1, skipping the
        // one between.
        ctrlClick(outline, outline->topLevelItem(2));
        QCOMPARE(outline->selectedItems().size(), 2);
        // The menu opened on a selected row keeps both versions selected.
        QCOMPARE(outline->menuForEvent(outline->visualItemRect(outline->topLevelItem(2)).center()), menu);
        emit menu->aboutToShow();
        QVERIFY(compareAction(menu)->isEnabled());
        compareAction(menu)->trigger();

        ComparisonPage* page = m_window->compareCommand().page();
        QTRY_VERIFY_WITH_TIMEOUT(page->isVisible(), 30000);
        // The page can be visible while the sheet is still up. Its contents are read only once the
        // progress has ended as well.
        QTRY_VERIFY_WITH_TIMEOUT(m_window->progressSheet()->progressCancelled(), 30000);
        QVERIFY(!outline->isVisible());
        QCOMPARE(page->title()->text(), QString("Version 3 against version 1 of Interview.fcp"));
        QCOMPARE(linesOf(page->lines()), comparedLines(1, 3));
        // Catches a page that merely repeats the newest version's own change lines.
        QVERIFY(linesOf(page->lines()) != newestLines);
        // The result has to reach the disk too: the project's cache file is read back and must
        // hold the section for compared pairs.
        const auto cache = ChangelistCacheFile::readForProject((uitest::home() + "/" + kFolder).toStdString());
        QVERIFY(cache && cache->contains(PairComparison::kSectionKey));

        // The page's button leads back to the list.
        page->findChild<QPushButton*>()->click();
        QVERIFY(!page->isVisible());
        QVERIFY(outline->isVisible());
        QCOMPARE(uitest::changeLinesOf(outline->topLevelItem(0)), newestLines);
    }

    void theComparisonShowsThePictureOfThePairAboveItsLines()
    {
        REQUIRE_SAMPLES();
        CHECKED(storeSample(1, "Fade inn.xml"));
        CHECKED(storeSample(2, "Fade ut.xml"));
        CHECKED(storeSample(3, "Fade inn og ut.xml"));
        CHECKED(openVersions(3));
        m_window->show();
        FWOutlineView* outline = m_window->versionsPane()->versionOutlineView();
        outline->setCurrentItem(outline->topLevelItem(0));
        // Adds to the selection without replacing row 0. The command is then called directly, so
        // this test does not depend on the menu.
        outline->topLevelItem(2)->setSelected(true);
        m_window->compareCommand().compareSelectedVersions();
        ComparisonPage* page = m_window->compareCommand().page();
        QTRY_VERIFY_WITH_TIMEOUT(page->isVisible(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(m_window->progressSheet()->progressCancelled(), 30000);

        VersionPictureRow* row = page->picture();
        QVERIFY(row && row->isVisible());
        QVERIFY(!row->isOpen());
        QVERIFY(row->geometry().bottom() < page->lines()->geometry().top());
        // The row starts closed, and the view is asked for only after this click has opened it.
        QTest::mouseClick(row->disclosure(), Qt::LeftButton);
        QVERIFY(row->isOpen());
        PictureView* view = row->pictureView();
        QVERIFY(view);
        // Clip positions mean something only once the view has a width, so the layout is awaited
        // before a centre is asked for.
        QTRY_VERIFY(view->isVisible() && view->width() > 0);

        // Must be the view's own clip and not a copy, as it is compared by address with
        // markedClip() at the end.
        const PictureClip* changed = firstClipWithLines(view->picture());
        QVERIFY(changed);
        QStringList expected;
        // A clip holds indices into the picture's lines: {2, 5} stands for picture().lines[2] and
        // picture().lines[5].
        for (std::size_t line : changed->lines)
            expected << QString::fromStdString(view->picture().lines[line]);
        const QPointF centre = view->centreOf(*changed);
        QVERIFY(centre.x() >= 0);
        QTest::mouseClick(view, Qt::LeftButton, {}, centre.toPoint());
        // Lines are matched by text: another clip's line with the same words is selected too.
        const QStringList selected = selectedLinesOf(page->lines());
        // Compared as sets, so repeats fold together: "A" selected twice equals one expected "A".
        QCOMPARE(QSet<QString>(selected.begin(), selected.end()), QSet<QString>(expected.begin(), expected.end()));

        page->lines()->clearSelection();
        QVERIFY(!view->markedClip());
        // The opposite direction, from line to clip. The expected list cannot be empty, because
        // the clip was chosen for having lines.
        page->lines()->setCurrentItem(page->lines()->findItems(expected.first(), Qt::MatchExactly).first());
        QCOMPARE(view->markedClip(), changed);
    }

private:
    void openVersions(std::size_t count) { uitest::openVersions(*m_window, count); }

    std::unique_ptr<uitest::Controller> m_controller;
    std::unique_ptr<MainWindow> m_window;
};

QTEST_MAIN(CompareTest)
#include "CompareTest.moc"
