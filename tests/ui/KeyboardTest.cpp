/*
 * Sends key events to the real widgets and checks what they cause: Delete asks and then removes a
 * stored version, Return activates the selected row, Escape closes the secondary windows. Each
 * test gets a cleared home with two stored versions of one project and an active main window, made
 * by init. Work done by background workers is waited for with timeouts, and cleanup drains it
 * before the window and its controller are destroyed.
 */
#include "UiHarness.h"

#include "ui/AboutWindow.h"
#include "ui/FWAlert.h"
#include "ui/FWOutlineView.h"
#include "ui/MainWindow.h"
#include "ui/PreferencesWindow.h"
#include "ui/VersionsPane.h"
#include "ui/Workers.h"

#include <QAction>
#include <QApplication>
#include <QTreeWidget>

using namespace reelkeep::ui;

namespace {

const QString kVersions = "Library/Application Support/Fernwick/Reelkeep/Versions/Interview.fcp/";

} // namespace

// The window driven from the keyboard alone, through key events on the real widgets.
class KeyboardTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        uitest::clearHome();
        const std::string first = uitest::sampleText("enabled.xml");
        const std::string second = uitest::sampleText("disabled.xml");
        // An empty text stands for a sample that could not be read; stopping here gives a clear
        // message instead of lists that never fill.
        QVERIFY2(!first.empty() && !second.empty(), "the shared XMEML samples are missing");
        uitest::writeFile(kVersions + "Interview.00001.xml", first);
        uitest::writeFile(kVersions + "Interview.00002.xml", second);
        m_controller = std::make_unique<uitest::Controller>();
        // Set before the window is woken, so that no welcome sheet takes the keyboard from it.
        m_controller->controller->settings().setValue("firstRun", false);
        m_window = uitest::wokenWindow(*m_controller);
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }
    void cleanup()
    {
        (void)QTest::qWaitFor([] { return Workers::running() == 0; }, 20000);
        // Events the workers queued before ending are delivered now, while the window that may
        // receive them still exists.
        QCoreApplication::sendPostedEvents();
        m_window.reset();
        m_controller.reset();
    }

    void removeCommandsAreMenuEntriesOfTheVersionsPane()
    {
        QCOMPARE(m_window->menuRemoveVersion()->shortcut(), QKeySequence(QKeySequence::Delete));
        QCOMPARE(m_window->menuRemoveAllVersions()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
        // The commands start disabled with the Files pane showing, and their state must follow
        // each switch of pane. While disabled, their shortcuts do nothing, so Delete cannot reach
        // a version from the Files pane.
        QVERIFY(!m_window->menuRemoveVersion()->isEnabled());
        m_window->toolbarVersions();
        QVERIFY(m_window->menuRemoveVersion()->isEnabled());
        QVERIFY(m_window->menuRemoveAllVersions()->isEnabled());
        m_window->toolbarFiles();
        QVERIFY(!m_window->menuRemoveAllVersions()->isEnabled());
    }

    void deleteRemovesTheSelectedVersionOnlyWhenConfirmed()
    {
        m_window->toolbarVersions();
        QTreeWidget* outline = m_window->versionsPane()->versionOutlineView();
        QTRY_COMPARE_WITH_TIMEOUT(outline->topLevelItemCount(), 2, 20000);
        // Row 0 is the newest version, so selecting the first row selects number 00002.
        const QString newest = uitest::home() + "/" + kVersions + "Interview.00002.xml";
        outline->setFocus();
        outline->setCurrentItem(outline->topLevelItem(0));

        // The answer is set before the key press because the question comes up while the key is
        // being handled.
        FWAlert::setNextAnswer(0); // Cancel
        QTest::keyClick(outline, Qt::Key_Delete);
        QVERIFY(QFile::exists(newest));

        FWAlert::setNextAnswer(1); // Remove
        QTest::keyClick(outline, Qt::Key_Delete);
        // The file goes first and the list follows, each polled for, since neither has to be done
        // when the key press returns.
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(newest), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(outline->topLevelItemCount(), 1, 20000);
    }

    void enterActivatesTheSelectedRow()
    {
        m_window->toolbarVersions();
        QTreeWidget* outline = m_window->versionsPane()->versionOutlineView();
        QTRY_COMPARE_WITH_TIMEOUT(outline->topLevelItemCount(), 2, 20000);
        outline->setFocus();
        outline->setCurrentItem(outline->topLevelItem(0));
        int activated = 0;
        // Counts the signals, so a Return that activated the row twice would fail as well as one
        // that did nothing.
        connect(outline, &QAbstractItemView::activated, this, [&activated] { ++activated; });
        QTest::keyClick(outline, Qt::Key_Return);
        QCOMPARE(activated, 1);
    }

    void escapeClosesPreferencesAndAbout()
    {
        m_window->showPrefs();
        QWidget* preferences = m_window->preferencesWindow();
        QVERIFY(QTest::qWaitForWindowActive(preferences));
        QTest::keyClick(preferences, Qt::Key_Escape);
        // The pointer is used after closing, so Escape must hide this window and not delete it.
        QVERIFY(!preferences->isVisible());

        QAction* about = m_window->findChild<QAction*>(QStringLiteral("showAboutDialog"));
        QVERIFY(about);
        about->trigger();
        auto* dialog = m_window->findChild<AboutWindow*>();
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        // The dialog may delete itself when it closes. The guarded pointer then turns null, and
        // either outcome counts as closed.
        QPointer<AboutWindow> watched(dialog);
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(!watched || !watched->isVisible());
    }

private:
    // The controller is declared first so that it outlives the window that uses it.
    std::unique_ptr<uitest::Controller> m_controller;
    std::unique_ptr<MainWindow> m_window;
};

QTEST_MAIN(KeyboardTest)
#include "KeyboardTest.moc"
