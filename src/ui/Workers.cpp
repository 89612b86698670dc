/*
 * Runs each piece of work on its own detached thread and keeps one atomic count of those still
 * going, which waitForAll() polls until it reaches zero.
 */
#include "ui/Workers.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <atomic>
#include <thread>

namespace reelkeep::ui {

namespace {
std::atomic<int> g_running{0};
}

void Workers::start(std::function<void()> work)
{
    // Counted before the thread exists, so a waitForAll() straight after start() cannot miss it.
    ++g_running;
    std::thread([work = std::move(work)] {
        work();
        --g_running;
    }).detach();
}

int Workers::running() { return g_running; }

bool Workers::waitForAll(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (g_running > 0) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        // Without this, a worker blocked on a main-thread call would keep the count above zero
        // until the deadline.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace reelkeep::ui
