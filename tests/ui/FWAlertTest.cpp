/*
 * Puts up alert sheets on one main window and checks the code each returns, whom it tells and what
 * its box shows. Some calls block, from the main thread or from a worker; others return at once
 * and report to a delegate, or end by themselves after a time. An answer is either set beforehand
 * with setNextAnswer or given by a timer that clicks a button while the call is blocking. The
 * codes are 1 for default, 0 for alternate and -1 for other.
 */
#include "ui/FWAlert.h"

#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QAbstractButton>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <future>
#include <thread>

using reelkeep::ui::FWAlert;
using reelkeep::ui::FWAlertDelegate;

namespace {

// A delegate that hears the end of a non-blocking alert through a method of its own name.
class RecordingDelegate final : public FWAlertDelegate {
public:
    static constexpr const char* kSelector = "questionDidEnd:returnCode:contextInfo:";
    EndMethod endMethodNamed(const std::string& selector) override
    {
        // For any other name the result is an empty function, which stands for a delegate that has
        // no such method.
        if (selector != kSelector)
            return {};
        // Captures this, so the delegate has to live until the alert has ended.
        return [this](FWAlert&, int code) { answers.push_back(code); };
    }
    std::vector<int> answers;
};

const FWAlert::Buttons kThreeButtons{"Launch FCP", "Cancel", "Later"};

} // namespace

class FWAlertTest : public QObject {
    Q_OBJECT
private slots:
    void init() { m_window.show(); }

    void blockingAnswers_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("fromWorker");
        // Three answers from each of two threads make six rows, named for instance "other,
        // worker".
        for (bool worker : {false, true}) {
            const char* where = worker ? "worker" : "main";
            QTest::addRow("default, %s", where) << 1 << worker;
            QTest::addRow("alternate, %s", where) << 0 << worker;
            QTest::addRow("other, %s", where) << -1 << worker;
        }
    }

    void blockingAnswers()
    {
        QFETCH(int, answer);
        QFETCH(bool, fromWorker);
        // Has to come before the question: a blocking call on the main thread leaves no later
        // moment to set it.
        FWAlert::setNextAnswer(answer);
        // Shared by both branches, so the worker and the main thread ask exactly the same
        // question.
        auto ask = [this] {
            return FWAlert::alertSheetWithMessageText("Question", kThreeButtons, "Details", &m_window, true);
        };
        if (!fromWorker) {
            QCOMPARE(ask(), answer);
            return;
        }
        // The box lives on the main thread, which must keep handling events while the worker
        // waits. Calling get() straight away would block that thread, and the box could not be
        // served.
        auto result = std::async(std::launch::async, ask);
        // The worker sees the answer on its next poll, within about a second.
        QVERIFY(QTest::qWaitFor([&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                                5000));
        QCOMPARE(result.get(), answer);
        // The worker may have its code before the box is gone; waiting here keeps it out of the
        // next row.
        QVERIFY(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 2000));
    }

    void nonBlockingReturnsAtOnceAndTellsTheDelegate()
    {
        RecordingDelegate delegate;
        FWAlert::setNextAnswer(0);
        const int code = FWAlert::alertSheetWithMessageText("Question", kThreeButtons, "", &m_window, &delegate,
                                                            RecordingDelegate::kSelector, false);
        // Here -1 says only that the call did not wait for an answer. The real code, 0, reaches
        // the delegate later, from the event loop.
        QCOMPARE(code, -1);
        QVERIFY(QTest::qWaitFor([&] { return !delegate.answers.empty(); }, 2000));
        // Comparing the whole list also shows that the delegate was told exactly once.
        QCOMPARE(delegate.answers, std::vector<int>{0});
    }

    void delegateWithoutTheEndMethodShowsNothing()
    {
        RecordingDelegate delegate;
        // The last argument asks to wait, yet without an end method the call has to come back with
        // -1 and put up no box.
        const int code = FWAlert::alertSheetWithMessageText("Question", kThreeButtons, "", &m_window, &delegate,
                                                            "somethingElse:", true);
        QCOMPARE(code, -1);
        QCOMPARE(m_window.findChildren<QMessageBox*>().size(), 0);
    }

    void timedAlertUnansweredCountsAsDefault()
    {
        const auto started = std::chrono::steady_clock::now();
        // Nothing is clicked or set beforehand: after the one second given last, the result has to
        // be 1, the default's code.
        QCOMPARE(FWAlert::timedAlertSheetWithMessageText("Saving", kThreeButtons, "", &m_window, 1), 1);
        // The bound lies a little under the full second because a timer may fire slightly early.
        QVERIFY(std::chrono::steady_clock::now() - started >= std::chrono::milliseconds(900));
        QTRY_COMPARE(m_window.findChildren<QMessageBox*>().size(), 0);
    }

    void informativeTextIsShownLiterally()
    {
        // Holds a printf directive, markup and a "%@" placeholder. Formatting the text or reading
        // it as rich text would change at least one of them.
        const std::string text = "Folder 100%d <b>done</b> %@";
        std::string shown;
        // The alert call below blocks, so the look at the box is queued first. It runs 50 ms later
        // from the alert's own event loop, and its click lets the call return.
        QTimer::singleShot(50, this, [&] {
            if (auto* box = m_window.findChild<QMessageBox*>()) {
                shown = box->informativeText().toStdString();
                QCOMPARE(box->textFormat(), Qt::PlainText);
                box->buttons().first()->click();
            }
        });
        FWAlert::alertSheetWithMessageText("Message", text, &m_window);
        // Also fails when no box was found, because shown is then still empty.
        QCOMPARE(shown, text);
    }

    void theSignTellsASuccessFromAWarning_data()
    {
        QTest::addColumn<bool>("informational");
        QTest::addColumn<int>("icon");
        QTest::newRow("warning") << false << int(QMessageBox::Warning);
        QTest::newRow("success") << true << int(QMessageBox::Information);
    }
    void theSignTellsASuccessFromAWarning()
    {
        QFETCH(bool, informational);
        QFETCH(int, icon);
        // No icon has the value -1, so a box that was never found cannot match either row.
        int shown = -1;
        QTimer::singleShot(50, this, [&] {
            if (auto* box = m_window.findChild<QMessageBox*>()) {
                shown = box->icon();
                box->buttons().first()->click();
            }
        });
        // The button titles are left unset; the flag is the only thing that differs between the
        // rows.
        FWAlert::Buttons buttons;
        buttons.informational = informational;
        FWAlert::alertSheetWithMessageText("Logs gathered successfully", buttons, "", &m_window, true);
        QCOMPARE(shown, icon);
    }

    void withoutDefaultTitleTheStandardButtonIsUsed()
    {
        QStringList titles;
        QTimer::singleShot(50, this, [&] {
            if (auto* box = m_window.findChild<QMessageBox*>()) {
                // Button texts can carry a shortcut mark, so "&OK" is compared as "OK".
                for (auto* button : box->buttons())
                    titles << button->text().remove('&');
                box->buttons().first()->click();
            }
        });
        FWAlert::alertSheetWithMessageText("Message", "", &m_window);
        // A list of exactly one title also shows that no second button is offered.
        QCOMPARE(titles, QStringList{"OK"});
    }

private:
    // Parent of the boxes in every test, which is why leftover ones can be looked for among its
    // children.
    QMainWindow m_window;
};

QTEST_MAIN(FWAlertTest)
#include "FWAlertTest.moc"
