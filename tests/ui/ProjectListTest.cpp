/*
 * Tests the project list of the main window from the outside. Sample files are written to the test
 * home, brought into the list by a drop or the file chooser's handler, and the effects are read
 * back from the model, the table and the files on disk. The effects of a drop or a deletion on the
 * list, the settings and the watcher job are compared at once. Whatever a worker or another
 * process does, such as a backup or opening the editor, is waited for with a time limit.
 */
#include "UiHarness.h"

#include "foundation/Settings.h"
#include "platform/files/FinderInfo.h"
#include "platform/plist/PropertyList.h"
#include "ui/CellRoles.h"
#include "ui/FWTableView.h"
#include "ui/MainWindow.h"
#include "ui/ProjectDrop.h"
#include "ui/FWAlert.h"
#include "ui/ProjectListModel.h"
#include "ui/SequenceDialog.h"
#include "ui/SnapshotButtonCell.h"
#include "ui/Workers.h"
#include "watch/FWProject.h"

#include <QDir>
#include <QMimeData>
#include <QSignalSpy>
#include <QUrl>

using namespace reelkeep::ui;

namespace {

// Takes the project's file name with its extension, case kept: "Cut.FCP" has its versions in a
// folder "Cut.FCP". The path is spelled out here so that the tests do not depend on the program's
// own idea of it.
QString versionsFolder(const QString& project)
{
    return uitest::home() + "/Library/Application Support/Fernwick/Reelkeep/Versions/" + project;
}

// Builds what a file manager would hand over: file URLs with absolute paths, in the order given,
// which matters for validation. An empty list gives a drag with no URLs. The caller keeps
// ownership and lends the model a plain pointer.
std::unique_ptr<QMimeData> filesDrag(const QStringList& relatives)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& relative : relatives)
        urls << QUrl::fromLocalFile(uitest::home() + "/" + relative);
    data->setUrls(urls);
    return data;
}

// The same absolute paths as in filesDrag(), but as plain strings for validateDrop(), so both
// checks in dropValidation() judge the same files.
std::vector<std::string> paths(const QStringList& relatives)
{
    std::vector<std::string> result;
    for (const QString& relative : relatives)
        result.push_back((uitest::home() + "/" + relative).toStdString());
    return result;
}

} // namespace

class ProjectListTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        uitest::clearHome();
        // The samples differ in what gives them away: an extension in upper case, a project inside
        // a folder, a type code, or the root element of an XML file. notes.txt and Other.export
        // are the ones to be refused.
        uitest::writeProject("Drop/Cut.FCP", {});
        uitest::writeProject("Drop/Folder/Inside.fcp", {});
        uitest::writeFile("Drop/notes.txt", "notes");
        uitest::writeFile("Drop/Typed.proj", "typed");
        uitest::writeFile("Drop/Resolve.xml", "<?xml version=\"1.0\"?>\n<!DOCTYPE xmeml>\n<xmeml version=\"5\"/>\n");
        uitest::writeFile("Drop/Hiero.export", "<?xml version=\"1.0\"?>\n<xmeml version=\"4\"/>\n");
        uitest::writeFile("Drop/Other.export", "<?xml version=\"1.0\"?>\n<plist/>\n");
        // The extension .proj and the text inside say nothing about a project, so the type code is
        // the only sign. It is attached to the file written above, which therefore has to exist
        // first.
        platform::FinderInfo info;
        info.setTypeCode(0x46435046); // 'FCPF'
        QVERIFY(info.write((uitest::home() + "/Drop/Typed.proj").toStdString()));
        // Created last, so the window finds the sample files in place from the start.
        m_controller = std::make_unique<uitest::Controller>();
        m_window = uitest::wokenWindow(*m_controller);
    }
    void cleanup()
    {
        // A backup or a sequence load may still be running; it must end before the window and the
        // controller go.
        uitest::settleWorkers();
        m_window.reset();
        m_controller.reset();
    }

    // The expected answers depend on order. A folder in first place is enough, whatever follows
    // it; a text file refuses the drop when it comes first or after a project or export file. An
    // empty drop is refused too.
    void dropValidation_data()
    {
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("folder then text file") << QStringList{"Drop/Folder", "Drop/notes.txt"} << true;
        QTest::newRow("text file then folder") << QStringList{"Drop/notes.txt", "Drop/Folder"} << false;
        QTest::newRow("upper-case extension") << QStringList{"Drop/Cut.FCP"} << true;
        QTest::newRow("type code FCPF") << QStringList{"Drop/Typed.proj"} << true;
        QTest::newRow("project then text file") << QStringList{"Drop/Cut.FCP", "Drop/notes.txt"} << false;
        QTest::newRow("nothing") << QStringList{} << false;
        QTest::newRow("export file by name") << QStringList{"Drop/Resolve.xml"} << true;
        QTest::newRow("export file by root element") << QStringList{"Drop/Hiero.export"} << true;
        QTest::newRow("other XML by root element") << QStringList{"Drop/Other.export"} << false;
        QTest::newRow("project and export file") << QStringList{"Drop/Cut.FCP", "Drop/Resolve.xml"} << true;
        QTest::newRow("export file then text file") << QStringList{"Drop/Resolve.xml", "Drop/notes.txt"} << false;
    }
    void dropValidation()
    {
        QFETCH(QStringList, dropped);
        QFETCH(bool, accepted);
        QCOMPARE(validateDrop(paths(dropped)), accepted);
        auto drag = filesDrag(dropped);
        // The model must give the same answer as validateDrop(), since this is what the view asks
        // while a drag hovers over it.
        QCOMPARE(m_window->projectList()->canDropMimeData(drag.get(), Qt::CopyAction, 0, 0, {}), accepted);
    }

    // A path given as text is no file URL, and a web address is not local even when it ends in
    // .fcp. In both cases droppedPaths() has to return nothing.
    void dragsOfAnythingButLocalFilesAreRefused()
    {
        QMimeData text;
        text.setText("/home/someone/Cut.fcp");
        QVERIFY(!droppedPaths(&text));
        QMimeData web;
        web.setUrls({QUrl("https://example.org/Cut.fcp")});
        QVERIFY(!droppedPaths(&web));
    }

    void droppingAddsTheProjectsAndWritesTheWatcher()
    {
        // Three items give two rows: the folder is replaced by the project inside it, and
        // notes.txt is passed over. It does not refuse the drop because the folder comes first.
        auto drag = filesDrag({"Drop/Folder", "Drop/notes.txt", "Drop/Typed.proj"});
        // Row and column -1 with an invalid parent are Qt's way of saying that the drop hit no
        // particular item.
        QVERIFY(m_window->projectList()->dropMimeData(drag.get(), Qt::CopyAction, -1, -1, {}));
        QCOMPARE(m_window->projectList()->rowCount(), 2);
        QCOMPARE(m_window->projectList()->projectAt(0)->projectPath(), std::string("~/Drop/Folder/Inside.fcp"));
        QCOMPARE(m_window->projectList()->projectAt(1)->projectPath(), std::string("~/Drop/Typed.proj"));

        const auto job = platform::PropertyList::readFile(uitest::launchAgent("com.fernwick.Reelkeep.plist"));
        QVERIFY(job);
        const auto* watched = job->find("WatchPaths");
        QVERIFY(watched && watched->asArray());
        // One watched path for each project in the list.
        QCOMPARE(watched->asArray()->size(), std::size_t(2));
        QCOMPARE(m_window->projectList()->index(0, ProjectListModel::FilenameColumn).data(SubtitleRole).toString(),
                 QString("No versions yet"));
    }

    // Follows the export file's mark through three places: the model's role, the table's row
    // widget and the stored file list.
    void anExportFilesRowSaysWhatItIsAndOffersNoSequences()
    {
        auto drag = filesDrag({"Drop/Cut.FCP", "Drop/Resolve.xml"});
        QVERIFY(m_window->projectList()->dropMimeData(drag.get(), Qt::CopyAction, -1, -1, {}));
        ProjectListModel* list = m_window->projectList();
        QCOMPARE(list->rowCount(), 2);
        QVERIFY(list->projectAt(1)->isExportFile());
        QCOMPARE(list->index(0, ProjectListModel::FilenameColumn).data(ExportFileRole).toBool(), false);
        QCOMPARE(list->index(1, ProjectListModel::FilenameColumn).data(ExportFileRole).toBool(), true);
        // The project's row has its sequence pop-up; the export file's row has none.
        FWTableView* table = m_window->fileTableView();
        QVERIFY(table->indexWidget(list->index(0, ProjectListModel::FilenameColumn)));
        QVERIFY(!table->indexWidget(list->index(1, ProjectListModel::FilenameColumn)));

        const auto settings = platform::PropertyList::readFile(uitest::home().toStdString() +
                                                               "/Library/Preferences/com.fernwick.Reelkeep.plist");
        QVERIFY(settings && settings->find("filelist") && settings->find("filelist")->asArray());
        const auto& entries = *settings->find("filelist")->asArray();
        QCOMPARE(entries.size(), std::size_t(2));
        // For a project the key is left out altogether, not stored as false.
        QVERIFY(!entries[0].find("exportFile"));
        QVERIFY(entries[1].find("exportFile") && entries[1].find("exportFile")->boolValue());
    }

    void deleteRemovesTheSelectedProjectAndRewritesTheWatcher()
    {
        auto drag = filesDrag({"Drop/Cut.FCP", "Drop/Typed.proj"});
        QVERIFY(m_window->projectList()->dropMimeData(drag.get(), Qt::CopyAction, -1, -1, {}));
        m_window->show();
        m_window->activateWindow();
        // Keyboard focus takes effect only in the active window, so the test waits for that before
        // it focuses the table.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        FWTableView* table = m_window->fileTableView();
        table->setFocus();
        table->selectRow(0);
        QTest::keyClick(table, Qt::Key_Delete);
        // With row 0 gone, Typed.proj moves up to row 0, and the watcher job shrinks from two
        // paths to one.
        QCOMPARE(m_window->projectList()->rowCount(), 1);
        QCOMPARE(m_window->projectList()->projectAt(0)->projectPath(), std::string("~/Drop/Typed.proj"));
        const auto job = platform::PropertyList::readFile(uitest::launchAgent("com.fernwick.Reelkeep.plist"));
        QVERIFY(job);
        QCOMPARE(job->find("WatchPaths")->asArray()->size(), std::size_t(1));
    }

    void aLargeProjectDroppedOffersItsSequences()
    {
        QFile big(uitest::home() + "/Drop/Big.fcp");
        // Makes a file of 31457280 bytes (30 * 1024 * 1024) without writing any data. It holds no
        // real project; the test asks only that loading finishes, not what it finds.
        QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(31457280));
        big.close();
        m_window->show();
        // Has to be set before the drop, because the question is asked during dropMimeData() and
        // nobody is there to click.
        FWAlert::setNextAnswer(1); // "Choose Sequence..."
        // Connected before the drop as well, since that is what starts the loading.
        QSignalSpy loaded(m_window->sequenceDialog(), &SequenceDialog::loadFinished);
        auto drag = filesDrag({"Drop/Big.fcp"});
        QVERIFY(m_window->projectList()->dropMimeData(drag.get(), Qt::CopyAction, -1, -1, {}));
        QVERIFY(m_window->sequenceDialog()->isVisible());
        QVERIFY(loaded.wait(30000));
        // Leaving the dialog without a choice keeps the project in the list.
        m_window->sequenceDialog()->cancelSequenceDialog();
        QCOMPARE(m_window->projectList()->rowCount(), 1);
    }

    void doubleClickOpensTheProjectInTheEditor()
    {
        // Must be running before the double click and stay alive until the end of the test, since
        // it is asked below what it has open.
        uitest::StandIn editor({});
        QVERIFY(editor.started());
        auto drag = filesDrag({"Drop/Cut.FCP"});
        QVERIFY(m_window->projectList()->dropMimeData(drag.get(), Qt::CopyAction, -1, -1, {}));
        m_window->show();
        FWTableView* table = m_window->fileTableView();
        // The icon column is used because the filename column carries the sequence pop-up and the
        // snapshot column its button. visualRect() gives viewport coordinates, so the clicks go to
        // the viewport.
        const QPoint row = table->visualRect(m_window->projectList()->index(0, ProjectListModel::IconColumn)).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, row);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, row);
        QVERIFY(QTest::qWaitFor(
            [] {
                QProcess list;
                list.start(uitest::toolsDir() + "/fcp-standin", {"list"});
                list.waitForFinished(5000);
                return list.readAllStandardOutput().contains("Drop/Cut.FCP");
            },
            20000));
    }

    void snapshotButtonStoresAVersionAndTheRowShowsIt()
    {
        auto drag = filesDrag({"Drop/Cut.FCP"});
        QVERIFY(m_window->projectList()->dropMimeData(drag.get(), Qt::CopyAction, -1, -1, {}));
        const QModelIndex snapshot = m_window->projectList()->index(0, ProjectListModel::SnapshotColumn);
        QCOMPARE(snapshot.data(Qt::ToolTipRole).toString(), QString("Generate a backup snapshot of a project"));
        QCOMPARE(m_window->projectList()->index(0, ProjectListModel::FilenameColumn).data(Qt::ToolTipRole).toString(),
                 QString()); // only the snapshot column has a tool tip

        m_window->resize(900, 600);
        m_window->show();
        FWTableView* table = m_window->fileTableView();
        // The button is a part of the cell, not a widget, so its place is worked out from the
        // cell's rectangle once the window has its size and is shown.
        const QPoint button = SnapshotButtonCell::buttonRect(table->visualRect(snapshot)).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, button);
        // The stored name puts a five-digit number before the extension and writes that in lower
        // case: Cut.FCP becomes Cut.00001.fcp.
        QVERIFY(QTest::qWaitFor([] { return QFileInfo::exists(versionsFolder("Cut.FCP") + "/Cut.00001.fcp"); }, 20000));
        // Waited for separately, because the file can exist before the row has been told. Only the
        // start is compared; the date after it changes with each run.
        QTRY_VERIFY_WITH_TIMEOUT(m_window->projectList()
                                     ->index(0, ProjectListModel::FilenameColumn)
                                     .data(SubtitleRole)
                                     .toString()
                                     .startsWith("1 version, last "),
                                 10000);
    }

    void aBackupThatCannotBeMadeIsShownInTheRow()
    {
        // A project the copy cannot read: a folder where the project file should be.
        QVERIFY(QDir().mkpath(uitest::home() + "/Drop/Broken.fcp"));
        // Goes through the chooser's handler, with 1 for a confirmed choice. Dropped, this folder
        // would be searched for projects instead of being listed itself.
        m_window->browsePanelDidEnd(1, {uitest::home() + "/Drop/Broken.fcp"});
        const QModelIndex snapshot = m_window->projectList()->index(0, ProjectListModel::SnapshotColumn);
        m_window->resize(900, 600);
        m_window->show();
        FWTableView* table = m_window->fileTableView();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          SnapshotButtonCell::buttonRect(table->visualRect(snapshot)).center());
        // The whole message is expected: source, intended target and the system's own reason for
        // failing to read a folder as a file.
        const QString expected = "Last backup failed: Could not copy " + uitest::home() + "/Drop/Broken.fcp to " +
                                 versionsFolder("Broken.fcp") + "/Broken.00001.fcp: Is a directory";
        QTRY_COMPARE_WITH_TIMEOUT(
            m_window->projectList()->index(0, ProjectListModel::FilenameColumn).data(SubtitleRole).toString(), expected,
            20000);
    }

private:
    // Declared before the window so that, even without cleanup(), the window is destroyed first.
    std::unique_ptr<uitest::Controller> m_controller;
    std::unique_ptr<MainWindow> m_window;
};

QTEST_MAIN(ProjectListTest)
#include "ProjectListTest.moc"
