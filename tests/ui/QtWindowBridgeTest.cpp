#include "ui/QtWindowBridge.h"

#include "ui/MainWindow.h"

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
};

QTEST_MAIN(QtWindowBridgeTest)
#include "QtWindowBridgeTest.moc"
