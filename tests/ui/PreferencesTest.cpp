/*
 * Operates the preferences panes by code and checks the result twice: in the widgets, and in the
 * settings file read back from disk. Each test starts from a new controller, main window and
 * preferences window built by init() after the home folder is cleared, so no stored setting
 * carries over. A change to a control is expected in the file at once, while the version list may
 * follow a little later.
 */
#include "UiHarness.h"

#include "platform/plist/PropertyList.h"
#include "ui/FilteringPane.h"
#include "ui/FWOutlineView.h"
#include "ui/GeneralPane.h"
#include "ui/MainWindow.h"
#include "ui/ManagementPane.h"
#include "ui/PerformancePane.h"
#include "ui/PreferencesWindow.h"
#include "ui/VersionsPane.h"
#include "ui/Workers.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

using namespace reelkeep;
using namespace reelkeep::ui;

namespace {

// Reads the file again on each call, so a test compares what was really stored. A missing path, an
// unreadable file and a root that is not a dictionary all give an empty dictionary; the lookup's
// fallback, such as -1, then fails the comparison.
platform::PlistDictionary settingsFile()
{
    const auto path = reelkeep::settingsFilePath();
    const auto value = path ? platform::PropertyList::readFile(*path) : std::nullopt;
    return value && value->asDictionary() ? *value->asDictionary() : platform::PlistDictionary{};
}

} // namespace

class PreferencesTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        uitest::clearHome();
        m_controller = std::make_unique<uitest::Controller>();
        m_window = std::make_unique<MainWindow>(*m_controller->controller);
        m_controller->bridge->attach(m_window.get());
        m_window->showPrefs();
        m_prefs = m_window->preferencesWindow();
        // When this fails, Qt Test skips the test function, so the tests use m_prefs without
        // checking it.
        QVERIFY(m_prefs);
    }
    void cleanup()
    {
        // Workers have to finish before the window goes, and the window before the controller it
        // was built on.
        uitest::settleWorkers();
        m_window.reset();
        m_controller.reset();
    }

    void opensOnTheGeneralPaneWhicheverWasShownLast()
    {
        QCOMPARE(m_prefs->shownPane(), m_prefs->generalPane());
        // Leaves the General pane first; otherwise reopening on it would prove nothing.
        m_prefs->toolbarPrefsFiltering();
        QCOMPARE(m_prefs->shownPane(), m_prefs->filteringPane());
        m_prefs->close();
        m_window->showPrefs();
        QCOMPARE(m_prefs->shownPane(), m_prefs->generalPane());
    }

    void retentionControlsFollowOnlyTheMasterSwitch()
    {
        ManagementPane* pane = m_prefs->managementPane();
        QVERIFY(pane->prefsManagementEnabled()->isChecked()); // registered default 1
        pane->prefsManagementEnabled()->setChecked(false);
        for (QWidget* control : pane->managedControls())
            QVERIFY(!control->isEnabled());
        // The fallback is -1, so a 0 can only come from a stored key.
        QCOMPARE(platform::integerForKey(settingsFile(), "manageBackups", -1), 0);
        pane->prefsManagementEnabled()->setChecked(true);
        // Every control at once, also the fields whose own switch (currentBackupLimitSet) is off.
        for (QWidget* control : pane->managedControls())
            QVERIFY(control->isEnabled());
    }

    void storageFolderChooser()
    {
        GeneralPane* pane = m_prefs->generalPane();
        const QString shown = pane->prefsStoragePath()->text();
        QCOMPARE(shown.toStdString(), reelkeep::defaultStoragePath());
        const std::string stored = platform::stringForKey(settingsFile(), "storagePath", "none");
        // Calls the chooser's end handler directly, so no dialog opens. Result 0 must leave field
        // and file alone; result 1 takes the folder into both.
        pane->prefsBrowsePanelDidEnd(0, uitest::home() + "/Elsewhere");
        QCOMPARE(pane->prefsStoragePath()->text(), shown);
        QCOMPARE(platform::stringForKey(settingsFile(), "storagePath", "none"), stored);
        pane->prefsBrowsePanelDidEnd(1, uitest::home() + "/Elsewhere");
        QCOMPARE(pane->prefsStoragePath()->text(), uitest::home() + "/Elsewhere");
        QCOMPARE(platform::stringForKey(settingsFile(), "storagePath", ""),
                 (uitest::home() + "/Elsewhere").toStdString());
    }

    void filterSwitchesStoreTheirKeyAndReloadTheList()
    {
        VersionRecord version;
        version.version = "00002";
        version.changelist = {"Marker Intro added", "Clip codec changed to H.264"};
        m_window->versionsPane()->updateVersionArray({version});
        const auto& boxes = m_prefs->filteringPane()->filterBoxes();
        QCOMPARE(boxes.size(), std::size_t(10));
        QCheckBox* markers = m_prefs->filteringPane()->findChild<QCheckBox*>("filterMarkers");
        // The box must start unchecked: setChecked(true) on a checked box emits no signal, and
        // nothing would be stored.
        QVERIFY(markers && !markers->isChecked());
        markers->setChecked(true);
        QCOMPARE(platform::integerForKey(settingsFile(), "filterMarkers", -1), 1);
        QTreeWidget* outline = m_window->versionsPane()->versionOutlineView();
        // One of the two lines remains. The macro keeps the event loop running until the count
        // fits or its time runs out.
        QTRY_COMPARE(outline->topLevelItem(0)->childCount(), 1);
    }

    void performanceCloseButtonOnlyHidesInThePreferences()
    {
        m_prefs->toolbarPrefsPerformance();
        PerformancePane* pane = m_prefs->performancePane();
        // Shown first, so that the check below notices the hiding.
        pane->closeButton()->setVisible(true);
        emit pane->closeRequested();
        QVERIFY(!pane->closeButton()->isVisible());
        QVERIFY(m_prefs->isVisible());
    }

private:
    std::unique_ptr<uitest::Controller> m_controller;
    std::unique_ptr<MainWindow> m_window;
    // Belongs to the window side: fetched anew in init(), never deleted here.
    PreferencesWindow* m_prefs = nullptr;
};

QTEST_MAIN(PreferencesTest)
#include "PreferencesTest.moc"
