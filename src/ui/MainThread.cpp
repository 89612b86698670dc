/*
 * Runs callables on the Qt application's thread, directly when already there and otherwise through
 * that thread's event queue.
 */
#include "ui/MainThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace reelkeep::ui {

bool isMainThread() { return QCoreApplication::instance() && QThread::currentThread() == qApp->thread(); }

void performOnMainThread(std::function<void()> work, bool wait)
{
    if (isMainThread()) {
        work();
        return;
    }
    // Without an application object there is no queue, so work is dropped unrun.
    if (!QCoreApplication::instance())
        return;
    QMetaObject::invokeMethod(qApp, std::move(work), wait ? Qt::BlockingQueuedConnection : Qt::QueuedConnection);
}

} // namespace reelkeep::ui
