/*
 * Lets worker code hand work to the application's thread and lets main-thread code process events
 * for a limited time.
 */
#include "ui/MainThread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QThread>
#include <QTimer>

namespace reelkeep::ui {

bool isMainThread() { return QCoreApplication::instance() && QThread::currentThread() == qApp->thread(); }

void performOnMainThread(std::function<void()> work, bool wait)
{
    if (isMainThread()) {
        work();
        return;
    }
    if (!QCoreApplication::instance())
        return;
    // With wait the caller blocks until the work has run, so it must hold no lock that the work
    // needs.
    QMetaObject::invokeMethod(qApp, std::move(work), wait ? Qt::BlockingQueuedConnection : Qt::QueuedConnection);
}

bool handleMainThreadEvents(std::chrono::milliseconds duration)
{
    if (!isMainThread())
        return false;
    // A local event loop keeps the window alive until the timer quits it.
    QEventLoop round;
    QTimer::singleShot(duration, &round, &QEventLoop::quit);
    round.exec();
    return true;
}

} // namespace reelkeep::ui
