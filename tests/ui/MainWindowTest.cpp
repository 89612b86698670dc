/*
 * Runs the main window against a real controller and a cleared home, and checks its start, its
 * panes and toolbar, the loading of version lists and the messages it shows. init builds the
 * window without waking it; most tests prepare the home or settings and then call awake() to bring
 * it up. Lists load through background workers, so tests poll for results or wait until no worker
 * runs. Effects are often read back from disk, from the settings file or the launch agents, rather
 * than from the objects that wrote them. Message boxes are answered by timers or by an answer set
 * beforehand, because they hold up the call that opens them.
 */
#include "UiHarness.h"

#include "foundation/Settings.h"
#include "platform/plist/PropertyList.h"
#include "ui/FWAlert.h"
#include "ui/MainWindow.h"
#include "ui/PerformancePane.h"
#include "ui/ProgressSheet.h"
#include "ui/ProjectListModel.h"
#include "ui/FWOutlineView.h"
#include "ui/VersionsPane.h"
#include "ui/Workers.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QScreen>
#include <QToolBar>
#include <QTreeWidget>

#include <fstream>
#include <iterator>

using namespace reelkeep::ui;

namespace {

// The absolute form of the versions folder, for comparing with paths the window reports;
// uitest::writeFile takes the same path relative to the home.
QString storage() { return uitest::home() + "/Library/Application Support/Fernwick/Reelkeep/Versions"; }

// Two stored versions of a project from real exports: a clip enabled, then disabled.
void storeTwoVersions()
{
    // A failed QVERIFY2 returns from this helper alone, so tests call it through CHECKED.
    const std::string first = uitest::sampleText("enabled.xml");
    const std::string second = uitest::sampleText("disabled.xml");
    QVERIFY2(!first.empty() && !second.empty(), "the shared XMEML samples are missing");
    // The number in the file name is the version's number: 00001 becomes the older entry and 00002
    // the newer, which the outline lists first.
    uitest::writeFile("Library/Application Support/Fernwick/Reelkeep/Versions/Interview.fcp/Interview.00001.xml",
                      first);
    uitest::writeFile("Library/Application Support/Fernwick/Reelkeep/Versions/Interview.fcp/Interview.00002.xml",
                      second);
}

platform::PlistDictionary settingsFile()
{
    // Reads the file from disk, so a check sees what was really saved and not a value held in
    // memory.
    const auto path = reelkeep::settingsFilePath();
    const auto value = path ? platform::PropertyList::readFile(*path) : std::nullopt;
    // No path, an unreadable file and a value that is no dictionary all give an empty dictionary.
    // Callers therefore pass a default that differs from the value they expect, so a missing key
    // fails the check.
    return value && value->asDictionary() ? *value->asDictionary() : platform::PlistDictionary{};
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        uitest::clearHome();
        // Builds the window but leaves it asleep and hidden, so that a test can still write
        // settings or start an editor before awake().
        start();
    }
    void cleanup() { stop(); }

    // The opener waits until the test lets it go and then fails, as xdg-open does when nothing can
    // open the file: the window answers meanwhile, and the failure is told.
    void viewLogOpensOffTheMainThreadAndTellsWhenNothingOpensIt()
    {
        uitest::writeFile("Library/Logs/Fernwick/Reelkeep.1.log", "a line\n");
        const QString bin = uitest::home() + "/bin";
        QDir().mkpath(bin);
        QFile opener(bin + "/xdg-open");
        QVERIFY(opener.open(QIODevice::WriteOnly));
        // Leaves the file "started" as a sign that it runs, loops until "release" appears, and
        // then fails with status 3. Both files lie in the home, where the test looks for the one
        // and writes the other.
        opener.write(
            "#!/bin/sh\ntouch \"$HOME/started\"\nwhile [ ! -e \"$HOME/release\" ]; do sleep 0.02; done\nexit 3\n");
        opener.close();
        // Without the owner's execute right the search through PATH would pass this file over.
        opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        // The test's folder goes in front so that its xdg-open is found before the system's; the
        // rest stays because the script itself needs touch and sleep.
        qputenv("PATH", bin.toLocal8Bit() + ":" + path);
        QString message;
        QTimer poll;
        // Repeats, since the failure arrives at an unknown moment after the release. Each visible
        // box has its text noted before the click that closes it.
        connect(&poll, &QTimer::timeout, this, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                    message = box->text();
                    box->buttons().front()->click();
                }
        });
        poll.start(20);
        QAction* viewLog = nullptr;
        for (QAction* action : m_window->findChildren<QAction*>())
            if (action->text() == "View Log")
                viewLog = action;
        QVERIFY(viewLog);
        viewLog->trigger();
        // trigger() has returned although the opener is still waiting. Had it run on the main
        // thread, the test would hang here, as "release" is written further down.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(uitest::home() + "/started"), 10000);
        // Nothing may be reported while the opener still runs.
        QVERIFY(message.isEmpty());
        uitest::writeFile("release", "");
        // The script's exit status 3 must come back as this message.
        QTRY_COMPARE_WITH_TIMEOUT(message, QString("Unable to open log"), 10000);
        qputenv("PATH", path);
    }

    void addProjectsStartsInTheHomeFolder()
    {
        // With the home as the current folder, the check below would pass even if the panel simply
        // opened in the current folder.
        QVERIFY(QDir::currentPath() != uitest::home());
        m_window->importFile();
        // The panel can be found right after the call, so importFile must open it without waiting
        // for its answer.
        auto* panel = m_window->findChild<QFileDialog*>();
        QVERIFY(panel);
        // Both sides go through QDir, so that a trailing slash or similar difference in spelling
        // does not matter.
        QCOMPARE(panel->directory().absolutePath(), QDir(uitest::home()).absolutePath());
        panel->reject();
    }

    void setUpRunsOnlyOnTheSecondAwakening()
    {
        QVERIFY(!m_window->isVisible());
        m_window->awakeFromNib();
        // The first awakening is counted and does nothing visible; the second does the set-up.
        QVERIFY(!m_window->isVisible());
        QCOMPARE(m_window->awakeCount(), 1);
        m_window->awakeFromNib();
        QVERIFY(m_window->isVisible());
        PerformancePane* sheet = m_window->performanceSheet();
        QVERIFY(sheet); // firstRun is registered true
        QCOMPARE(sheet->window()->windowTitle(), QString("Welcome to Reelkeep"));
        auto* intro = sheet->window()->findChild<QLabel*>("firstRunText");
        QVERIFY(intro && intro->text().startsWith("Reelkeep keeps a numbered history"));
        m_window->awakeFromNib();
        // A third awakening must leave the same sheet in place and not build another.
        QCOMPARE(m_window->performanceSheet(), sheet);
        // The default of 1 makes a missing key fail: the 0 must have been written to the file
        // already, while the sheet is still open.
        QCOMPARE(platform::integerForKey(settingsFile(), "firstRun", 1), 0);
        QVERIFY(m_window->toolbarFileItem()->isChecked());
    }

    void opensCentredInsideItsScreen()
    {
        awake();
        const QRect available = m_window->screen()->availableGeometry();
        QVERIFY2(available.contains(m_window->geometry()), "the window must fit the screen it opens on");
        // Centres are whole numbers, so rounding may put them one apart. On a screen 1921 wide the
        // centre is 960, while a window 800 wide placed at x = 560 has its centre at 959.
        QVERIFY(qAbs(m_window->geometry().center().x() - available.center().x()) <= 1);
        QVERIFY(qAbs(m_window->geometry().center().y() - available.center().y()) <= 1);
    }

    void firstRunSheetIsShownOnceAcrossStarts()
    {
        awake();
        QVERIFY(m_window->performanceSheet());
        QVERIFY(m_window->performanceSheet()->closeButton()->isVisible());
        // stop() and start() leave the home alone, so the second window finds the settings saved
        // by the first.
        stop();
        start();
        awake();
        QVERIFY(!m_window->performanceSheet());
    }

    void startWritesTheJobsFromTheWatchList()
    {
        const std::string project = uitest::writeProject("Movies/Cut.fcp", {});
        // Written before awake(), because the start itself has to turn the listed project into a
        // job.
        m_controller->controller->settings().setValue(
            "filelist", platform::PlistArray{platform::PlistDictionary{{"path", std::string("~/Movies/Cut.fcp")}}});
        awake();
        // The job is read after the workers have ended, so that a file still being written is not
        // taken for the result.
        QVERIFY(QTest::qWaitFor([] { return Workers::running() == 0; }, 20000));
        const auto job = platform::PropertyList::readFile(uitest::launchAgent("com.fernwick.Reelkeep.plist"));
        QVERIFY2(job, "the watcher must be written from the listed project, not removed");
        // The list holds the path with "~", while the job must name the full path that
        // writeProject returned.
        QCOMPARE(job->find("WatchPaths")->asArray()->front().stringValue(), project);
    }

    void paneSwitchingAndTheToolbar()
    {
        awake();
        REQUIRE_SAMPLES();
        CHECKED(storeTwoVersions());
        QToolBar* toolbar = m_window->toolbar();
        // An index of -1 means the item is not in the toolbar; these two come and go with the
        // pane.
        QCOMPARE(m_window->indexOfToolbarItem(m_window->toolbarSearch()), -1);
        QCOMPARE(m_window->indexOfToolbarItem(m_window->toolbarGenerateXMLItem()), -1);

        m_window->toolbarVersions();
        // Switching twice must not insert the search item a second time, which the count below
        // would show.
        m_window->toolbarVersions();
        QVERIFY(m_window->isShowingVersions());
        QCOMPARE(toolbar->actions().count(m_window->toolbarSearch()), 1);

        m_window->enableGenerateXMLButton();
        m_window->enableGenerateXMLButton();
        // Indexes start at 0, so the item belongs in fourth place, and the repeated call above
        // must not have added a second one.
        QCOMPARE(m_window->indexOfToolbarItem(m_window->toolbarGenerateXMLItem()), 3);
        QCOMPARE(toolbar->actions().count(m_window->toolbarGenerateXMLItem()), 1);

        m_window->toolbarFiles();
        QVERIFY(!m_window->isShowingVersions());
        // Going back to the files takes both items out again, however often they were asked for.
        QCOMPARE(m_window->indexOfToolbarItem(m_window->toolbarSearch()), -1);
        QCOMPARE(m_window->indexOfToolbarItem(m_window->toolbarGenerateXMLItem()), -1);
        QVERIFY(!m_window->menuPrint()->isEnabled());
    }

    void versionsPaneListsTheStoredVersions()
    {
        awake();
        REQUIRE_SAMPLES();
        CHECKED(storeTwoVersions());
        m_window->setPrintAction([] {});
        m_window->toolbarVersions();
        // The title is there at once, before any version has been loaded.
        QCOMPARE(m_window->versionsPane()->chosenProjectTitle(), std::string("Interview.fcp"));
        QTRY_COMPARE_WITH_TIMEOUT(m_window->versionsPane()->versionArray().size(), std::size_t(2), 20000);
        // The array can be complete before the progress sheet has ended, so the end of the refresh
        // is waited for separately.
        QTRY_VERIFY_WITH_TIMEOUT(m_window->progressSheet()->progressCancelled(), 20000);
        QTreeWidget* outline = m_window->versionsPane()->versionOutlineView();
        // The newest version comes first, and it has child rows below it.
        QCOMPARE(outline->topLevelItem(0)->text(0), QString("Version 00002"));
        QVERIFY(outline->topLevelItem(0)->childCount() > 0);
        QVERIFY(m_window->menuPrint()->isEnabled());
        // The project is remembered by the full path of its versions folder, not by its title.
        QCOMPARE(platform::stringForKey(settingsFile(), "lastProject", ""),
                 (storage() + "/Interview.fcp").toStdString());
    }

    void aVersionStoredMeanwhileIsPickedUp()
    {
        awake();
        REQUIRE_SAMPLES();
        CHECKED(storeTwoVersions());
        m_window->toolbarVersions();
        QTRY_COMPARE_WITH_TIMEOUT(m_window->versionsPane()->versionArray().size(), std::size_t(2), 20000);
        // The first refresh must be over before the copy is made; otherwise it could find the
        // third version itself and the call below would prove nothing.
        QTRY_VERIFY_WITH_TIMEOUT(m_window->progressSheet()->progressCancelled(), 20000);
        // Copied straight into the folder without telling the window, which is left to find it
        // when it becomes the main window.
        QFile::copy(storage() + "/Interview.fcp/Interview.00002.xml", storage() + "/Interview.fcp/Interview.00003.xml");
        m_window->windowDidBecomeMain();
        QTRY_COMPARE_WITH_TIMEOUT(m_window->versionsPane()->versionArray().size(), std::size_t(3), 20000);
    }

    void aVersionStoredWhileTheListIsRefreshedIsPickedUpWhenTheRefreshEnds()
    {
        awake();
        // Two long programs, so that the refresh is still comparing when the third version comes.
        REQUIRE_SAMPLES();
        const std::string first = uitest::sampleText("DNPR63700211 Helt program-timeline.xml");
        const std::string second = uitest::sampleText("DNPR63700211 Spor i snø.xml");
        QVERIFY2(!first.empty() && !second.empty(), "the shared XMEML samples are missing");
        const QString folder = storage() + "/Interview.fcp";
        uitest::writeFile("Library/Application Support/Fernwick/Reelkeep/Versions/Interview.fcp/Interview.00001.xml",
                          first);
        uitest::writeFile("Library/Application Support/Fernwick/Reelkeep/Versions/Interview.fcp/Interview.00002.xml",
                          second);
        m_window->toolbarVersions();
        // Runs the event loop briefly so that the refresh gets under way with two versions on disk
        // before the third arrives.
        QTest::qWait(20);
        QFile::copy(folder + "/Interview.00002.xml", folder + "/Interview.00003.xml");
        // The test makes no further call after the copy, so the third version has to be found
        // without the window being activated or the pane chosen again.
        QTRY_COMPARE_WITH_TIMEOUT(m_window->versionsPane()->versionArray().size(), std::size_t(3), 20000);
    }

    void aProjectLeftWhileItsListLoadsDoesNotReplaceTheChosenOnesList()
    {
        awake();
        REQUIRE_SAMPLES();
        CHECKED(storeTwoVersions());
        // Two long programs, still being compared when the user has chosen another project.
        const std::string first = uitest::sampleText("DNPR63700211 Helt program-timeline.xml");
        const std::string second = uitest::sampleText("DNPR63700211 Spor i snø.xml");
        QVERIFY2(!first.empty() && !second.empty(), "the shared XMEML samples are missing");
        uitest::writeFile("Library/Application Support/Fernwick/Reelkeep/Versions/Program.fcp/Program.00001.xml",
                          first);
        uitest::writeFile("Library/Application Support/Fernwick/Reelkeep/Versions/Program.fcp/Program.00002.xml",
                          second);
        m_window->toolbarVersions();
        QComboBox* projects = m_window->versionsPane()->versionFilePopup();
        // Chooses the long project and straight away the short one, with no wait between, so that
        // the first load is still going when the second begins.
        for (const QString& name : {QStringLiteral("Program.fcp"), QStringLiteral("Interview.fcp")}) {
            const int index = projects->findText(name);
            QVERIFY(index >= 0);
            projects->setCurrentIndex(index);
            // QComboBox emits activated for a choice by the user and not for setCurrentIndex, so
            // the test emits it itself.
            emit projects->activated(index);
        }
        // Lets both loads finish. The long project's result has then had its chance to arrive late
        // and overwrite the list.
        uitest::settleWorkers();
        QCOMPARE(m_window->versionsPane()->chosenProjectTitle(), std::string("Interview.fcp"));
        const auto& versions = m_window->versionsPane()->versionArray();
        QCOMPARE(versions.size(), std::size_t(2));
        // The size alone proves nothing, as both projects have two versions; the folder of each
        // file tells whose list this is.
        for (const auto& version : versions)
            QVERIFY2(QString::fromStdString(version.file).startsWith(storage() + "/Interview.fcp/"),
                     version.file.c_str());

        // The project left is listed in full when it is chosen again.
        const int program = projects->findText(QStringLiteral("Program.fcp"));
        projects->setCurrentIndex(program);
        emit projects->activated(program);
        uitest::settleWorkers();
        // Having been left halfway must not leave the project with a partial or empty list.
        QCOMPARE(m_window->versionsPane()->versionArray().size(), std::size_t(2));
        QVERIFY(
            QString::fromStdString(m_window->versionsPane()->versionArray().front().file).contains("/Program.fcp/"));
    }

    void versionsPaneWithoutBackupsSaysSo()
    {
        awake();
        QString message;
        // Started before toolbarVersions(), which does not return until its message box is
        // answered. The box's own event loop lets this timer fire, note the text and click.
        QTimer::singleShot(100, this, [&] {
            if (auto* box = m_window->findChild<QMessageBox*>()) {
                message = box->text() + " | " + box->informativeText();
                box->buttons().first()->click();
            }
        });
        m_window->toolbarVersions();
        // Compared straight after the call, which works because the box has been answered by the
        // time it returns.
        QCOMPARE(message, QString("No backups found | You must add a project to the file list and then save it "
                                  "within Final Cut Pro in order to receive version information."));
    }

    void generateXMLAsksToLaunchTheEditor_data()
    {
        // The answer is the number handed to FWAlert: 1 agrees to launch and must run the action
        // once, 0 cancels and must not run it.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("runs");
        QTest::newRow("Launch FCP") << 1 << true;
        QTest::newRow("Cancel") << 0 << false;
    }
    void generateXMLAsksToLaunchTheEditor()
    {
        QFETCH(int, answer);
        QFETCH(bool, runs);
        awake();
        QVERIFY(m_window->toolbarGenerateXMLItem()->isEnabled()); // XML for every version, from the start
        int started = 0;
        // A counter takes the place of the action, so the test sees how often it is called without
        // generating anything.
        m_window->setGenerateXMLAction([&] { ++started; });
        QVERIFY(m_window->toolbarGenerateXMLItem()->isEnabled());
        // Set beforehand, since the question is asked inside toolbarGenerateXML().
        FWAlert::setNextAnswer(answer);
        m_window->toolbarGenerateXML();
        QCOMPARE(started, runs ? 1 : 0);
        // The Versions item ends up checked whichever answer was given.
        QVERIFY(m_window->toolbarVersionItem()->isChecked());
    }

    void generateXMLWithTheEditorRunningAsksNothing()
    {
        awake();
        // A running editor with no project open is enough for the question to be left out.
        uitest::StandIn editor({});
        QVERIFY(editor.started());
        int started = 0;
        m_window->setGenerateXMLAction([&] { ++started; });
        m_window->toolbarGenerateXML(); // a question here would block: nothing answers it
        QCOMPARE(started, 1);
    }

    void finalCutPro6SwitchesAutosaveOffAtStart_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("autosave");
        // The setting is 1 before each start: version 6.0.5 must turn it to 0, and 7.0.3 must
        // leave it at 1.
        QTest::newRow("6.0.5") << "6.0.5" << 0;
        QTest::newRow("7.0.3") << "7.0.3" << 1;
    }
    void finalCutPro6SwitchesAutosaveOffAtStart()
    {
        QFETCH(QString, version);
        QFETCH(int, autosave);
        // Has to be running before awake(), because its version is looked at during the start.
        uitest::StandIn editor({}, version);
        QVERIFY(editor.started());
        // Switched on explicitly, so that a 0 found later can only come from the start.
        m_controller->controller->settings().setValue("autosaveEnabled", 1);
        awake();
        QVERIFY(QTest::qWaitFor([] { return Workers::running() == 0; }, 20000));
        // The default of -1 keeps a missing key from passing for either expected value.
        QCOMPARE(platform::integerForKey(settingsFile(), "autosaveEnabled", -1), autosave);
    }

    void closingPreferencesReloadsTheProject()
    {
        awake();
        REQUIRE_SAMPLES();
        CHECKED(storeTwoVersions());
        m_window->toolbarVersions();
        QTRY_COMPARE_WITH_TIMEOUT(m_window->versionsPane()->versionArray().size(), std::size_t(2), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(m_window->progressSheet()->progressCancelled(), 20000);
        // Plain widgets are enough here: the window tells the preferences from others by the
        // pointer it was given.
        QWidget preferences;
        QWidget other;
        m_window->setPreferencesWindow(&preferences);
        m_window->windowWillClose(&other);
        // Another window closing must not start a reload, so the list is still full.
        QCOMPARE(m_window->versionsPane()->versionArray().size(), std::size_t(2));
        m_window->windowWillClose(&preferences);
        // Checked before the event loop runs again: the list is emptied within the call itself,
        // and the reload fills it later.
        QCOMPARE(m_window->versionsPane()->versionArray().size(), std::size_t(0)); // reloading
        QTRY_COMPARE_WITH_TIMEOUT(m_window->versionsPane()->versionArray().size(), std::size_t(2), 20000);
    }

    void openPanelCancelledAddsNothing()
    {
        uitest::writeProject("Movies/Cut.fcp", {});
        awake();
        QVERIFY(QTest::qWaitFor([] { return Workers::running() == 0; }, 20000));
        // Removed after the start's workers have ended, so that the file can be there later only
        // if the cancelled panel wrote it.
        QFile::remove(QString::fromStdString(uitest::launchAgent("com.fernwick.ReelkeepProjectWatcher.plist")));
        // The result 0 means cancelled and must win even though a file is passed along with it.
        m_window->browsePanelDidEnd(0, {uitest::home() + "/Movies/Cut.fcp"});
        QCOMPARE(m_window->projectList()->rowCount(), 0);
        QVERIFY(!QFileInfo::exists(
            QString::fromStdString(uitest::launchAgent("com.fernwick.ReelkeepProjectWatcher.plist"))));
        m_window->browsePanelDidEnd(1, {uitest::home() + "/Movies/Cut.fcp"});
        QCOMPARE(m_window->projectList()->rowCount(), 1);
        // A path inside the home is kept in the short form with "~", although the panel gave the
        // full path.
        QCOMPARE(m_window->projectList()->projectAt(0)->projectPath(), std::string("~/Movies/Cut.fcp"));
        QVERIFY(QFileInfo::exists(QString::fromStdString(uitest::launchAgent("com.fernwick.Reelkeep.plist"))));
    }

    void unsavableWatchListIsShownAndNothingIsWatched()
    {
        uitest::writeProject("Movies/Cut.fcp", {});
        awake();
        QVERIFY(QTest::qWaitFor([] { return Workers::running() == 0; }, 20000));
        const QString watcher = QString::fromStdString(uitest::launchAgent("com.fernwick.Reelkeep.plist"));
        // Whatever the start wrote is taken away, so the check at the end sees only what the
        // failed addition did.
        QFile::remove(watcher);
        const std::string settings = reelkeep::settingsFilePath().value();
        // Spoiled after the start, so that saving the list is what fails. The temporary stream
        // closes at the end of this statement, and the text is on disk before the project is
        // added.
        std::ofstream(settings) << "not a property list";
        QString message;
        // Runs inside the message box that browsePanelDidEnd() opens, and closes it so that the
        // call can return.
        QTimer::singleShot(100, this, [&] {
            if (auto* box = m_window->findChild<QMessageBox*>()) {
                message = box->text() + " | " + box->informativeText();
                box->buttons().first()->click();
            }
        });
        m_window->browsePanelDidEnd(1, {uitest::home() + "/Movies/Cut.fcp"});
        QCOMPARE(message, QString::fromStdString("Unable to save watch list | " + settings +
                                                 ": the file cannot be read, so it was left as it is. The watch list "
                                                 "stays as it was."));
        // The project must not stay in the list once saving it has failed, and no job may be
        // written for it either.
        QCOMPARE(m_window->projectList()->rowCount(), 0);
        QVERIFY(!QFileInfo::exists(watcher));
        std::ifstream stored(settings);
        // The stream-buffer iterators read the whole file, white space included, so this shows
        // that the unreadable settings were not overwritten.
        QCOMPARE(std::string(std::istreambuf_iterator<char>(stored), {}), std::string("not a property list"));
    }

private:
    void start()
    {
        // The window is built on a reference to the controller, so the controller comes first; the
        // bridge can be attached once the window exists.
        m_controller = std::make_unique<uitest::Controller>();
        m_window = std::make_unique<MainWindow>(*m_controller->controller);
        m_controller->bridge->attach(m_window.get());
    }
    void awake() { uitest::wake(*m_window); }
    void stop()
    {
        // The workers finish while the window is still there to take their results. Then the
        // window goes before the controller it refers to.
        uitest::settleWorkers();
        m_window.reset();
        m_controller.reset();
    }

    // Members are destroyed in reverse order, so the window goes before the controller here as
    // well.
    std::unique_ptr<uitest::Controller> m_controller;
    std::unique_ptr<MainWindow> m_window;
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
