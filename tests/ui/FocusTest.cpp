/*
 * Walks the keyboard focus through the real windows with Tab and Backtab key events and compares
 * the names of the controls reached with expected lists. tabsFrom does the walking and nameOf
 * turns each focused widget into a name, so a failure reads as a wrong order of names. Before each
 * test init fills a cleared home with one listed project and two stored versions and opens the
 * main window on it; cleanup lets the workers end before the window goes. Two further tests look
 * at how the focus is shown: one follows the ring from control to control, the other compares
 * pictures of the file table with and without the focus.
 */
#include "UiHarness.h"

#include "ui/FWOutlineView.h"
#include "ui/FWTableView.h"
#include "ui/FocusRing.h"
#include "ui/MainWindow.h"
#include "ui/PerformancePane.h"
#include "ui/PreferencesWindow.h"
#include "ui/ProjectListModel.h"
#include "ui/SequenceDialog.h"
#include "ui/VersionsPane.h"

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

using namespace reelkeep::ui;

namespace {

// Relative to the test home and ending in a slash, so that a file name can be appended directly.
// Its last folder bears the name of the project file that init writes.
const QString kVersions = "Library/Application Support/Fernwick/Reelkeep/Versions/Interview.fcp/";

// A control as the test names it: its object name, or a toolbar item's title.
QString nameOf(const QWidget* control)
{
    // The focus can be lost in the middle of a walk; a name for that case shows up in the failed
    // comparison instead of a null pointer being read.
    if (!control)
        return QStringLiteral("(nothing)");
    // The button of a toolbar item is told by the text of its default action, as the expected
    // lists spell it. A tool button without a default action falls through to its object name.
    if (auto* button = qobject_cast<const QToolButton*>(control); button && button->defaultAction())
        return button->defaultAction()->text();
    return control->objectName();
}

// The controls that real Tab presses reach from the start, the start included.
QStringList tabsFrom(QWidget* start, qsizetype presses, Qt::Key key = Qt::Key_Tab)
{
    // The wait's result is dropped on purpose: focusWidget() answers for the active window, so a
    // window that stays inactive shows up as a wrong first name in the caller's comparison.
    start->activateWindow();
    (void)QTest::qWaitForWindowActive(start->window());
    // The same reason a Tab press gives, so that the start control is focused as if the keyboard
    // had come to it.
    start->setFocus(Qt::TabFocusReason);
    // Begins with the widget that really has the focus, not with start, so a control that refuses
    // the focus is seen at once.
    QStringList reached{nameOf(QApplication::focusWidget())};
    // Gives one name more than there are presses: 6 presses make 7 names. If a press leaves
    // nothing focused, "(nothing)" is added as the last name and the loop ends early, so the list
    // comes out short rather than the key going to a null widget.
    for (qsizetype press = 0; press < presses && QApplication::focusWidget(); ++press) {
        // The key goes to whatever has the focus now; sending it to start each time would not
        // follow the walk.
        QTest::keyClick(QApplication::focusWidget(), key);
        reached << nameOf(QApplication::focusWidget());
    }
    return reached;
}

// Returns null when no item has the title or when the item's widget is not a tool button, so
// callers that use the result at once rely on the title being there. The toolbar keeps ownership
// of the button.
QToolButton* toolbarButton(QToolBar* toolbar, const QString& title)
{
    for (QAction* item : toolbar->actions())
        if (item->text() == title)
            return qobject_cast<QToolButton*>(toolbar->widgetForAction(item));
    return nullptr;
}

} // namespace

// The keyboard through the real windows: where Tab goes, and the ring that shows where it is.
class FocusTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Clearing comes first, since the project, the versions and the settings below are all
        // written into this home.
        uitest::clearHome();
        REQUIRE_SAMPLES();
        uitest::writeProject("Movies/Interview.fcp", {{"sequence-uuid-1", "Main"}});
        uitest::writeFile(kVersions + "Interview.00001.xml", uitest::sampleText("enabled.xml"));
        uitest::writeFile(kVersions + "Interview.00002.xml", uitest::sampleText("disabled.xml"));
        m_controller = std::make_unique<uitest::Controller>();
        // Must be set before the window opens, or the first start's sheet would come up and take
        // the keyboard; tabGoesThroughTheSheets turns it back on for that purpose.
        m_controller->controller->settings().setValue("firstRun", false);
        m_controller->controller->watching().watchList().addFileToList("~/Movies/Interview.fcp");
        CHECKED(openWindow());
    }
    void cleanup()
    {
        // The workers end while the window and controller still exist. Then the window goes before
        // the controller it was opened with.
        uitest::settleWorkers();
        m_window.reset();
        m_controller.reset();
    }

    void tabReadsTheMainWindowLeftToRightThenDown_data()
    {
        // Both lists begin and end with "Files", which proves that the walk closes into a ring and
        // lets the reversed list start from the same button. The Files pane has 7 names for 6
        // presses, the Versions pane 9 names for 8.
        QTest::addColumn<bool>("versions");
        QTest::addColumn<QStringList>("expected");
        const QStringList toolbar{"Files", "Versions", "Add Project"};
        QTest::newRow("Files pane") << false
                                    << toolbar + QStringList{"fileTableView", "addProjectButton", "removeProjectButton",
                                                             "Files"};
        QTest::newRow("Versions pane") << true << toolbar + QStringList{"toolbarSearchField", "versionFilePopup",
                                                                        "quickFilters",       "versionOutlineView",
                                                                        "pictureDisclosure",  "Files"};
    }
    void tabReadsTheMainWindowLeftToRightThenDown()
    {
        QFETCH(bool, versions);
        QFETCH(QStringList, expected);
        if (versions) {
            m_window->toolbarVersions();
            // The two rows are the versions stored by init. Waiting for them and then for the
            // workers keeps the walk from starting while the list is still loading.
            QTRY_COMPARE_WITH_TIMEOUT(m_window->versionsPane()->versionOutlineView()->topLevelItemCount(), 2, 20000);
            uitest::settleWorkers();
        }
        QToolButton* first = toolbarButton(m_window->toolbar(), "Files");
        QVERIFY(first);
        QCOMPARE(tabsFrom(first, expected.size() - 1), expected);

        // Shift+Tab goes back the same way.
        QStringList backwards = expected;
        // Reversed, the list still starts at "Files", so the same first button serves for both
        // directions; only the key changes.
        std::reverse(backwards.begin(), backwards.end());
        QCOMPARE(tabsFrom(first, expected.size() - 1, Qt::Key_Backtab), backwards);
    }

    void tabReachesThePanesOfPreferencesAndEveryControlOfEach_data()
    {
        QTest::addColumn<QString>("pane");
        QTest::addColumn<QStringList>("controls");
        QTest::newRow("General") << "General"
                                 << QStringList{"prefsStoragePath", "prefsStorageBrowse", "prefsAutoBackup",
                                                "prefsCheckForUpdates"};
        QTest::newRow("Performance") << "Performance"
                                     << QStringList{"prefsXMLLimit", "prefsRemoveDuplicates", "prefsAutosaveEnabled",
                                                    "prefsAutosaveInterval"};
        // Tab enters the removal choice at its chosen button; the arrows move between the two.
        QTest::newRow("Management") << "Management"
                                    << QStringList{"prefsManagementEnabled",         "prefsManagementMinLimitSet",
                                                   "prefsManagementMinLimit",        "prefsManagementCurrentVal",
                                                   "prefsManagementCurrentLimitSet", "prefsManagementCurrentLimit",
                                                   "prefsManagementOldVal",          "prefsManagementOldType",
                                                   "prefsManagementOldLimitSet",     "prefsManagementOldLimit",
                                                   "prefsManagementDeleteSet",       "prefsManagementDeleteVal",
                                                   "prefsManagementRemovalType0"};
        QTest::newRow("Filtering") << "Filtering"
                                   << QStringList{"filterInPoints",  "filterOutPoints",    "filterMarkers",
                                                  "filterFilters",   "filterSequences",    "filterClips",
                                                  "filterSubclips",  "filterFreezeFrames", "filterBins",
                                                  "filterMulticlips"};
    }
    void tabReachesThePanesOfPreferencesAndEveryControlOfEach()
    {
        QFETCH(QString, pane);
        QFETCH(QStringList, controls);
        m_window->showPrefs();
        PreferencesWindow* preferences = m_window->preferencesWindow();
        CHECKED(activate(preferences));
        QToolButton* paneButton = toolbarButton(preferences->findChild<QToolBar*>(), pane);
        QVERIFY(paneButton);
        // The keyboard chooses the pane as the pointer does.
        paneButton->setFocus(Qt::TabFocusReason);
        // Space presses the focused button, which switches the pane without a mouse event.
        QTest::keyClick(paneButton, Qt::Key_Space);

        // The four pane buttons come first, then the controls of the chosen pane, then the first
        // button again. For General that is 4 + 4 + 1 = 9 names, so 8 presses.
        const QStringList expected =
            QStringList{"General", "Performance", "Management", "Filtering"} + controls + QStringList{"General"};
        // The walk starts at "General" whichever pane was chosen. Giving that button the focus
        // must not switch panes, since the controls expected next belong to the pane chosen above.
        QCOMPARE(tabsFrom(toolbarButton(preferences->findChild<QToolBar*>(), "General"), expected.size() - 1),
                 expected);
    }

    void tabGoesThroughTheSheets()
    {
        // The first start shows its sheet.
        m_window.reset();
        // Set between closing the window that init opened and opening a new one, because the sheet
        // is decided on when a window starts.
        m_controller->controller->settings().setValue("firstRun", true);
        CHECKED(openWindow());
        QVERIFY(m_window->performanceSheet());
        QWidget* sheet = m_window->performanceSheet()->window();
        QVERIFY(QTest::qWaitForWindowActive(sheet));
        // The four controls of the Performance pane plus the sheet's own close button, then the
        // first again: the focus stays inside the sheet and does not reach the window behind it.
        const QStringList firstRun{"prefsXMLLimit",         "prefsRemoveDuplicates",    "prefsAutosaveEnabled",
                                   "prefsAutosaveInterval", "prefsPerformanceCloseBtn", "prefsXMLLimit"};
        QCOMPARE(tabsFrom(sheet->findChild<QWidget*>("prefsXMLLimit"), firstRun.size() - 1), firstRun);
        m_window->performanceSheet()->closeButton()->click();

        // The editor reads the project's sequences.
        const uitest::StandIn editor({uitest::home().toStdString() + "/Movies/Interview.fcp"});
        m_window->showSequenceDialog(m_window->projectList()->projectAt(0));
        SequenceDialog* dialog = m_window->sequenceDialog();
        // The array is an optional that stays empty until the sequences have been read; the list
        // widget is looked at after that.
        QTRY_VERIFY_WITH_TIMEOUT(dialog->sequenceArray().has_value(), 20000);
        auto* sequences = dialog->findChild<QListWidget*>("sequenceTableView");
        QVERIFY(sequences && sequences->count() > 0);
        sequences->setCurrentRow(0);
        const QStringList chooser{"sequenceTableView", "sequenceChooseButton", "sequenceCancelButton",
                                  "sequenceTableView"};
        QCOMPARE(tabsFrom(sequences, chooser.size() - 1), chooser);
        dialog->cancelSequenceDialog();
    }

    void theRingStandsAroundEveryControlTheKeyboardReaches()
    {
        // The test never tells this ring about a focus change; it has to notice each one by
        // itself.
        const FocusRing ring;
        m_window->toolbarVersions();
        QTRY_COMPARE_WITH_TIMEOUT(m_window->versionsPane()->versionOutlineView()->topLevelItemCount(), 2, 20000);
        uitest::settleWorkers();
        QToolButton* first = toolbarButton(m_window->toolbar(), "Files");
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        first->setFocus(Qt::TabFocusReason);
        // Nine rounds check the nine stops of the Versions pane's walk, the last being "Files"
        // again after the full circle.
        for (int press = 0; press < 9; ++press) {
            QWidget* focused = QApplication::focusWidget();
            QVERIFY(focused);
            QCOMPARE(ring.target(), focused);
            // geometry() is relative to the parent, so the rectangles below can be compared only
            // while ring and control share one.
            QCOMPARE(ring.ring()->parentWidget(), focused->parentWidget());
            // The control's rectangle grown by the ring's width on each side. Were the width 2, a
            // control of 100 by 20 at (10, 10) would need a ring covering at least 104 by 24 from
            // (8, 8).
            const QRect around = focused->geometry().adjusted(-FocusRing::kWidth, -FocusRing::kWidth, FocusRing::kWidth,
                                                              FocusRing::kWidth);
            QVERIFY2(ring.ring()->geometry().contains(around), qPrintable(nameOf(focused)));
            QTest::keyClick(focused, Qt::Key_Tab);
        }

        // Into another window and back: the ring goes with the focus, and survives the window.
        m_window->showPrefs();
        CHECKED(activate(m_window->preferencesWindow()));
        m_window->preferencesWindow()->findChild<QWidget*>("prefsStoragePath")->setFocus(Qt::TabFocusReason);
        QCOMPARE(nameOf(ring.target()), QStringLiteral("prefsStoragePath"));
        m_window->preferencesWindow()->close();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        m_window->versionsPane()->versionOutlineView()->setFocus(Qt::TabFocusReason);
        QCOMPARE(nameOf(ring.target()), QStringLiteral("versionOutlineView"));
    }

    void filesRowsDrawNoFocusBoxOfTheirOwn()
    {
        FWTableView* table = m_window->fileTableView();
        QTRY_COMPARE_WITH_TIMEOUT(table->model()->rowCount(), 1, 20000);
        table->setFocus(Qt::TabFocusReason);
        for (int column = 0; column < table->model()->columnCount(); ++column) {
            // A style draws its focus box at the current cell, so each column is made current in
            // turn.
            table->setCurrentIndex(table->model()->index(0, column));
            // Grabs the viewport alone, which leaves the table's frame and anything drawn around
            // it out of the picture.
            const QImage focused = table->viewport()->grab().toImage();
            // Moving the focus away leaves the current cell as it is, so the focus is the one
            // thing that differs between the two pictures.
            m_window->findChild<QWidget*>("addProjectButton")->setFocus(Qt::TabFocusReason);
            const QImage unfocused = table->viewport()->grab().toImage();
            // The focus shows round the table, never inside its rows.
            QVERIFY2(focused == unfocused, qPrintable(QStringLiteral("column %1").arg(column)));
            table->setFocus(Qt::TabFocusReason);
        }
    }

private:
    // Waits until the window has the keyboard: showing it is not enough for the offscreen screen,
    // which may give the keyboard back to the window below.
    static void activate(QWidget* window)
    {
        // The lambda runs again on each try, so activation is asked for repeatedly until it holds.
        // QTRY_VERIFY returns from the function it stands in, hence a void helper that tests call
        // through CHECKED.
        QTRY_VERIFY([window] {
            window->activateWindow();
            return QApplication::activeWindow() == window;
        }());
    }

    void openWindow()
    {
        m_window = uitest::wokenWindow(*m_controller);
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    // Declared before the window, so that the window is destroyed first even without cleanup.
    std::unique_ptr<uitest::Controller> m_controller;
    std::unique_ptr<MainWindow> m_window;
};

QTEST_MAIN(FocusTest)
#include "FocusTest.moc"
