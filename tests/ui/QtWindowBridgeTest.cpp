#include "ui/QtWindowBridge.h"

#include "ui/MainWindow.h"

#include "platform/process/MainThreadWait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

class QtWindowBridgeTest : public QObject {
    Q_OBJECT
private slots:
    // With the window a failure is its sheet, message and informative text; the background line is
    // not shown.
    void aFailureIsShownAsAnAlert()
    {
        reelkeep::ui::QtWindowBridge bridge;
        QString message;
        QString informative;
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(widget);
                if (!box || !box->isVisible())
                    continue;
                message = box->text();
                informative = box->informativeText();
                box->buttons().front()->click();
            }
        });
        poll.start(20);
        bridge.reportFailure({"Unable to load cache", "Reelkeep was unable to determine version information.",
                              "Unable to load cache. Reelkeep was unable to determine version information."});
        QCOMPARE(message, QString("Unable to load cache"));
        QCOMPARE(informative, QString("Reelkeep was unable to determine version information."));
    }

    // The core's timed waits (a file operation waiting for its effect) keep the window's events
    // handled while the bridge lives, instead of freezing it; without a window they sleep.
    void aTimedWaitOnTheMainThreadKeepsTheWindowAnswering()
    {
        using namespace std::chrono_literals;
        bool answered = false;
        {
            reelkeep::ui::QtWindowBridge bridge;
            QTimer::singleShot(10ms, [&] { answered = true; });
            platform::waitHandlingEvents(300ms);
            QVERIFY(answered);
        }
        answered = false;
        QTimer::singleShot(10ms, [&] { answered = true; });
        platform::waitHandlingEvents(100ms);
        QVERIFY(!answered);
        QTRY_VERIFY(answered);
    }
};

QTEST_MAIN(QtWindowBridgeTest)
#include "QtWindowBridgeTest.moc"
