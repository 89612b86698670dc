#include "UiHarness.h"

#include "app/RunMode.h"
#include "platform/plist/PropertyList.h"
#include "ui/CellRoles.h"
#include "ui/MainWindow.h"
#include "ui/ProjectListModel.h"
#include "ui/VersionsPane.h"
#include "ui/Workers.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMimeData>
#include <QUrl>

using namespace reelkeep::ui;

class SaveRoadTest : public QObject {
    Q_OBJECT
private slots:
    void aSaveInTheEditorShowsInTheWindowWithoutARestart()
    {
        REQUIRE_SAMPLES();
        QFile sample(QString::fromStdString((testpaths::xmemlSamplesDir() / "enabled.xml").string()));
        QVERIFY2(sample.open(QIODevice::ReadOnly), "the shared XMEML samples are missing");
        const std::string project = uitest::writeFile("Movies/Interview.fcp", sample.readAll().toStdString());
        uitest::StandIn editor({project});
        QVERIFY(editor.started());

        uitest::Controller controller;
        MainWindow window(*controller.controller);
        controller.bridge->attach(&window);
        uitest::wake(window);
        QVERIFY(QTest::qWaitFor([] { return Workers::running() == 0; }, 20000));

        QMimeData drag;
        drag.setUrls({QUrl::fromLocalFile(QString::fromStdString(project))});
        // Row and column -1 with an invalid parent are Qt's way of saying the drop fell on the
        // list as a whole, not on a row.
        QVERIFY(window.projectList()->dropMimeData(&drag, Qt::CopyAction, -1, -1, {}));
        const auto job = platform::PropertyList::readFile(uitest::launchAgent("com.fernwick.Reelkeep.plist"));
        QVERIFY(job);
        // The job must name this binary, because only then does the started watcher pass through
        // main below.
        QCOMPARE(platform::stringForKey(*job->asDictionary(), "Program", ""),
                 QCoreApplication::applicationFilePath().toStdString());

        // Started before the save command, so the time logged later includes that command's own
        // run.
        QElapsedTimer sinceSave;
        sinceSave.start();
        QCOMPARE(QProcess::execute(uitest::toolsDir() + "/fcp-standin", {"save", QString::fromStdString(project)}), 0);
        const QString stored =
            uitest::home() +
            "/Library/Application Support/Fernwick/Reelkeep/Versions/Interview.fcp/Interview.00001.fcp";
        QVERIFY2(QTest::qWaitFor([&] { return QFileInfo::exists(stored); }, 60000), "the watcher stored no version");

        // Nothing here tells the window to reload, so the row has to pick up the new version by
        // itself.
        QTRY_VERIFY_WITH_TIMEOUT(window.projectList()
                                     ->index(0, ProjectListModel::FilenameColumn)
                                     .data(SubtitleRole)
                                     .toString()
                                     .startsWith("1 version, last "),
                                 20000);
        qInfo("save to row: %lld ms", static_cast<long long>(sinceSave.elapsed()));
        window.toolbarVersions();
        const bool listed = QTest::qWaitFor([&] { return window.versionsPane()->versionArray().size() == 1; }, 20000);
        // The log is printed before the check, since a failing QVERIFY leaves the function at
        // once.
        if (!listed) {
            QFile log(uitest::home() + "/Library/Logs/Fernwick/Reelkeep.1.log");
            log.open(QIODevice::ReadOnly);
            qWarning("%s", log.readAll().constData());
        }
        QVERIFY(listed);
        QCOMPARE(window.versionsPane()->versionArray().front().version, std::string("00001"));
        QVERIFY(QTest::qWaitFor([] { return Workers::running() == 0; }, 20000));
        // The controller is declared before the window and so outlives it; the bridge must let go
        // of the window first.
        controller.bridge->attach(nullptr);
    }
};

// The watcher job starts this program with "-process" and it relaunches itself with "-reload":
// those runs are the background modes, as in the real executable.
int main(int argc, char* argv[])
{
    if (auto mode = reelkeep::backgroundModeForArguments(argc, argv))
        return reelkeep::runBackgroundMode(*mode);
    QApplication application(argc, argv);
    SaveRoadTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SaveRoadTest.moc"
