/*
 * Runs queued closures on one worker thread; callers and worker share a deque and two flags under
 * one lock, and one condition variable signals both new and finished work.
 */
#include "platform/process/SerialQueue.h"

namespace platform {

// The worker is the last member declared, so the lock, deque and flags it uses exist before it
// starts.
SerialQueue::SerialQueue() : m_worker([this] { run(); }) {}

SerialQueue::~SerialQueue()
{
    {
        std::lock_guard guard(m_lock);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_worker.join();
}

void SerialQueue::async(std::function<void()> work)
{
    {
        std::lock_guard guard(m_lock);
        m_work.push_back(std::move(work));
    }
    m_changed.notify_all();
}

void SerialQueue::waitUntilAllDone()
{
    std::unique_lock guard(m_lock);
    m_changed.wait(guard, [this] { return m_work.empty() && !m_busy; });
}

void SerialQueue::run()
{
    std::unique_lock guard(m_lock);
    for (;;) {
        m_changed.wait(guard, [this] { return !m_work.empty() || m_stopping; });
        // Stopping ends the loop only once the deque is empty, so work already queued still runs.
        if (m_work.empty())
            return;
        std::function<void()> work = std::move(m_work.front());
        m_work.pop_front();
        // The item has left the deque, so without this flag waitUntilAllDone could return while it
        // still runs.
        m_busy = true;
        guard.unlock();
        work();
        guard.lock();
        m_busy = false;
        m_changed.notify_all();
    }
}

} // namespace platform
