/*
 * Drives a ProgressSheet by calling the operations' methods directly from the test, with no worker
 * involved, so each effect can be compared right after the call. An operation comes from
 * beginOperation() and then goes through startProgress(), its updates and endProgress(). Two flags
 * must be kept apart: an operation counts as cancelled once the user cancels it, while the sheet
 * also says so whenever nothing is in progress.
 */
#include "ui/ProgressSheet.h"

#include "changes/changelist/LastDocumentMemo.h"
#include "foundation/Progress.h"
#include "platform/xml/XmlDocument.h"

#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using reelkeep::LastDocumentMemo;
using reelkeep::ui::ProgressSheet;

class ProgressSheetTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_window = std::make_unique<QMainWindow>();
        m_window->show();
        // The function supplies the name that startProgress() puts into the status text. The sheet
        // is not deleted by hand; cleanup() only resets the window it was given.
        m_sheet = new ProgressSheet(m_window.get(), m_memo, [] { return std::string("Interview.fcp"); });
    }
    void cleanup() { m_window.reset(); }

    void flagsFollowAnOperation()
    {
        QVERIFY(m_sheet->progressCancelled()); // nothing runs yet
        auto operation = m_sheet->beginOperation();
        operation->startProgress();
        QVERIFY(m_sheet->isVisible());
        QCOMPARE(m_sheet->statusText(), QString("Detecting changes for Interview.fcp..."));
        QCOMPARE(m_sheet->progressBar()->maximum(), 0); // busy until the steps are known
        QVERIFY(!operation->progressCancelled());
        QVERIFY(!m_sheet->progressCancelled());

        // Four steps and one increment: the bar leaves its busy state and stands at 1 of 4.
        operation->setDeterminateProgress(4);
        operation->incrementProgressBar();
        QCOMPARE(m_sheet->progressBar()->maximum(), 4);
        QCOMPARE(m_sheet->progressBar()->value(), 1);
        operation->updateProgressStatus("Comparing version 2 of 4...");
        QCOMPARE(m_sheet->statusText(), QString("Comparing version 2 of 4..."));

        operation->endProgress();
        QVERIFY(!m_sheet->isVisible());
        QVERIFY(m_sheet->progressCancelled()); // nothing in progress
        // A refresh ends one round of progress and may start another: ending does not stop it.
        QVERIFY(!operation->progressCancelled());
        // The same operation may start again after its end, and the sheet's own flag turns false
        // with it.
        operation->startProgress();
        QVERIFY(m_sheet->isVisible());
        QVERIFY(!m_sheet->progressCancelled());
        operation->endProgress();
    }

    void cancelStopsTheOperationAndDisablesTheButtonUntilTheNextStart()
    {
        auto operation = m_sheet->beginOperation();
        operation->startProgress();
        QTest::mouseClick(m_sheet->cancelButton(), Qt::LeftButton);
        // Cancelling only raises the flag. The worker is expected to notice it and call
        // endProgress(), which takes the sheet down.
        QVERIFY(operation->progressCancelled());
        QVERIFY(!m_sheet->cancelButton()->isEnabled());
        QVERIFY(m_sheet->isVisible()); // up until the worker ends
        operation->endProgress();

        // A new operation does not inherit the cancel, and its start enables the button again.
        auto next = m_sheet->beginOperation();
        next->startProgress();
        QVERIFY(m_sheet->cancelButton()->isEnabled());
        QVERIFY(!next->progressCancelled());
        next->endProgress();
    }

    void startWhileUpOnlyChangesTheStatus()
    {
        auto first = m_sheet->beginOperation();
        first->startProgress();
        first->setDeterminateProgress(10);
        first->incrementProgressBar();
        first->updateProgressStatus("Working...");
        auto second = m_sheet->beginOperation();
        // The second start replaces "Working..." but keeps the bar at 1 of 10.
        second->startProgress();
        QCOMPARE(m_sheet->statusText(), QString("Detecting changes for Interview.fcp..."));
        QCOMPARE(m_sheet->progressBar()->value(), 1);
        // The sheet stays while the second operation still runs.
        first->endProgress();
        QVERIFY(m_sheet->isVisible());
        QVERIFY(!second->progressCancelled());
        second->endProgress();
        QVERIFY(!m_sheet->isVisible());
    }

    void endWithoutSheetForgetsTheRememberedDocument()
    {
        auto document = platform::XmlDocument::parse("<xmeml/>", {});
        m_memo.replace("/tmp/a.xml",
                       {std::make_shared<const platform::XmlDocument>(std::move(document).value()), nullptr, nullptr});
        // startProgress() is left out on purpose: ending an operation whose sheet never came up
        // must still drop the remembered entry.
        auto operation = m_sheet->beginOperation();
        operation->endProgress();
        QVERIFY(m_sheet->progressCancelled());
        QVERIFY(!m_memo.entryForPath("/tmp/a.xml"));
    }

private:
    // Shared by all tests of a run, as init() does not renew it. Declared before the window, it is
    // also destroyed after it.
    LastDocumentMemo m_memo;
    std::unique_ptr<QMainWindow> m_window;
    ProgressSheet* m_sheet = nullptr;
};

QTEST_MAIN(ProgressSheetTest)
#include "ProgressSheetTest.moc"
