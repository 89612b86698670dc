#include "UiHarness.h"

#include "platform/plist/PropertyList.h"
#include "ui/FWAlert.h"
#include "ui/FilesPane.h"
#include "ui/MainWindow.h"
#include "ui/ProjectListModel.h"
#include "ui/SequenceDialog.h"
#include "ui/SequenceLoader.h"
#include "ui/Workers.h"
#include "watch/FWProject.h"

#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>

using namespace reelkeep::ui;

class SequenceDialogTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Must come before the controller is built, so that it finds no settings from the test
        // before.
        uitest::clearHome();
        m_controller = std::make_unique<uitest::Controller>();
        m_window = uitest::wokenWindow(*m_controller);
    }
    void cleanup()
    {
        // The order matters: the editor goes first, running workers get time to finish while the
        // window still exists, and the window goes before the controller it was made from. The
        // wait's result is dropped so that a time-out does not stop the rest.
        m_editor.reset();
        (void)QTest::qWaitFor([] { return Workers::running() == 0; }, 20000);
        m_window.reset();
        m_controller.reset();
    }

    void aProjectWithoutSequenceUUIDsListsNothing()
    {
        auto project = watch("Movies/Plain.fcp", {{"", "Sequence 1"}});
        CHECKED(openAndLoad(project));
        QCOMPARE(dialog()->statusText(), QString("Select a sequence from the list below and click Choose."));
        QCOMPARE(dialog()->sequenceTable()->count(), 0);
        QVERIFY(!dialog()->chooseButton()->isEnabled());
        QVERIFY(!dialog()->isSpinnerRunning());
    }

    void sequencesOfAnExport_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("status");
        const QString listed = "Getting list of sequences...";
        // The status remains the loading text even though nothing is listed; only XML that cannot
        // be read changes it.
        QTest::newRow("without UUIDs") << "<xmeml><sequence><name>A</name></sequence></xmeml>" << QStringList{}
                                       << listed;
        // U2 sits in two clips and is listed twice: entries follow the order of the document and
        // are not merged by UUID.
        QTest::newRow("nested in a clip, listed where exported")
            << "<xmeml><sequence><uuid>U1</uuid><name>Main</name><media><clipitem><sequence><uuid>U2</uuid>"
               "<name>Nest</name></sequence></clipitem><clipitem><sequence><uuid>U2</uuid><name>Nest</name>"
               "</sequence></clipitem></media></sequence></xmeml>"
            << QStringList{"Main", "Nest", "Nest"} << listed;
        QTest::newRow("not XML") << "" << QStringList{} << "Error: Unable to load XML data.";
    }
    void sequencesOfAnExport()
    {
        QFETCH(QString, xml);
        QFETCH(QStringList, names);
        QFETCH(QString, status);
        std::string shown;
        const auto sequences = sequencesInXML(xml.toStdString(), shown);
        QCOMPARE(QString::fromStdString(shown), status);
        QStringList found;
        // A result without a value is treated as an empty list here; the status compared above is
        // what tells an error from an export with no sequences.
        for (const auto& sequence : sequences.value_or(std::vector<reelkeep::SequenceEntry>{}))
            found << QString::fromStdString(sequence.name);
        QCOMPARE(found, names);
    }

    void bothEditorVersionsListTheSequences_data()
    {
        QTest::addColumn<QString>("version");
        QTest::newRow("6: the whole project") << "6.0.6";
        QTest::newRow("7: the table of contents") << "7.0.3";
    }
    void bothEditorVersionsListTheSequences()
    {
        QFETCH(QString, version);
        auto project = watch("Movies/Cut.fcp", {{"UUID-A", "Opening"}}, version);
        CHECKED(openAndLoad(project));
        QCOMPARE(dialog()->sequenceTable()->count(), 1);
        QCOMPARE(dialog()->sequenceTable()->item(0)->text(), QString("Opening"));
    }

    void choosingASequenceStoresIt()
    {
        auto project = watch("Movies/Cut.fcp", {{"UUID-A", "Opening"}, {"UUID-B", "Ending"}});
        CHECKED(openAndLoad(project));
        QCOMPARE(dialog()->sequenceTable()->count(), 2);
        QCOMPARE(dialog()->sequenceTable()->item(1)->text(), QString("Ending"));
        // A loaded list starts with no sequence chosen, so Choose stays disabled until a row
        // becomes current.
        QVERIFY(!dialog()->chooseButton()->isEnabled());
        dialog()->sequenceTable()->setCurrentRow(1);
        QVERIFY(dialog()->chooseButton()->isEnabled());
        QTest::mouseClick(dialog()->chooseButton(), Qt::LeftButton);

        QVERIFY(!dialog()->isVisible());
        QCOMPARE(project->selectedUUID(), std::optional<std::string>("UUID-B"));
        // Read back from disk, which shows that the choice was saved and not just kept in memory.
        const auto entry = storedEntry();
        QCOMPARE(platform::stringForKey(entry, "selectedUUID", ""), std::string("UUID-B"));
        // The whole list is stored with the project, not only the chosen sequence.
        QCOMPARE(entry.at("sequences").asArray()->size(), std::size_t(2));

        // Back to the whole project from the row's pop-up.
        m_window->filesPane()->changeSequence(project, 0);
        QVERIFY(!project->selectedUUID());
        // The default "?" tells a missing key from an empty value: the key must still be there,
        // holding an empty string.
        QCOMPARE(platform::stringForKey(storedEntry(), "selectedUUID", "?"), std::string());
    }

    void cancelRestoresThePopup()
    {
        auto project = watch("Movies/Cut.fcp", {{"UUID-A", "Opening"}});
        // "Choose Sequence..." is the last entry, so its index is the number of items less one.
        const std::size_t choose = project->sequencePopup().items().size() - 1;
        project->selectMenuItemAtIndex(choose); // the user picked "Choose Sequence..."
        CHECKED(openAndLoad(project));
        QTest::mouseClick(dialog()->cancelButton(), Qt::LeftButton);
        QVERIFY(!dialog()->isVisible());
        // The pop-up must return to the entry that matches the stored choice, here the whole
        // project, and not stay on the entry that opened the dialog.
        QCOMPARE(project->sequencePopup().selectedItem().title, std::string("Entire Project"));
        QVERIFY(!project->selectedUUID());
        // Cancel also drops the loaded list, so the optional is without a value again.
        QVERIFY(!dialog()->sequenceArray());
    }

    void aMovedProjectCannotBeFound()
    {
        auto project = watch("Movies/Gone.fcp", {});
        QFile::remove(uitest::home() + "/Movies/Gone.fcp");
        QString message;
        // Set up before the call because the alert holds showSequenceDialog until it is answered;
        // the message is therefore filled in when the call returns.
        QTimer::singleShot(100, this, [&] {
            if (auto* box = m_window->findChild<QMessageBox*>()) {
                message = box->text() + " | " + box->informativeText();
                box->buttons().first()->click();
            }
        });
        m_window->showSequenceDialog(project);
        QCOMPARE(message, QString("Cannot find project | The project file ~/Movies/Gone.fcp cannot be found."));
        QVERIFY(!dialog()->isVisible());
    }

private:
    SequenceDialog* dialog() const { return m_window->sequenceDialog(); }

    // Returns the project in row 0, which is the right one because each test starts with an empty
    // list and watches a single project.
    std::shared_ptr<reelkeep::FWProject> watch(const QString& relative, const std::vector<uitest::Sequence>& sequences,
                                               const QString& editorVersion = "7.0.3")
    {
        const std::string path = uitest::writeProject(relative, sequences);
        m_editor = std::make_unique<uitest::StandIn>(std::vector<std::string>{path}, editorVersion);
        // QVERIFY contains a plain return, which does not compile in a function that returns a
        // value, hence the lambda. A failure is recorded, but watch itself carries on.
        [&] { QVERIFY(m_editor->started()); }();
        m_controller->controller->watching().watchList().addFileToList("~/" + relative.toStdString());
        m_window->reloadProjectList();
        return m_window->projectList()->projectAt(0);
    }

    // A failing check leaves only this function, so the tests call it through CHECKED.
    void openAndLoad(const std::shared_ptr<reelkeep::FWProject>& project)
    {
        // Connected before the dialog opens. The wait succeeds only for a signal that arrives
        // while it runs, so loading has to finish after showSequenceDialog has returned.
        QSignalSpy finished(dialog(), &SequenceDialog::loadFinished);
        m_window->showSequenceDialog(project);
        QVERIFY(dialog()->isVisible());
        QVERIFY(finished.wait(20000));
    }

    // Reads the file anew on each call and gives the first project's entry, or an empty dictionary
    // when the file or its list is missing or empty.
    platform::PlistDictionary storedEntry() const
    {
        const auto settings = platform::PropertyList::readFile(*reelkeep::settingsFilePath());
        const auto* list = settings ? settings->find("filelist") : nullptr;
        return list && list->asArray() && !list->asArray()->empty() ? *list->asArray()->front().asDictionary()
                                                                    : platform::PlistDictionary{};
    }

    // Members are destroyed from last to first, the same order that cleanup uses: editor, window,
    // controller.
    std::unique_ptr<uitest::Controller> m_controller;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<uitest::StandIn> m_editor;
};

QTEST_MAIN(SequenceDialogTest)
#include "SequenceDialogTest.moc"
