#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

// Runs queued work one item at a time, in order, on a thread of its own.
class SerialQueue {
public:
    SerialQueue();
    ~SerialQueue(); // runs what is queued, then stops
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void async(std::function<void()> work);
    // Blocks until everything queued before the call has run. Never call it from the queue itself.
    void waitUntilAllDone();
    bool isCurrentThread() const { return std::this_thread::get_id() == m_worker.get_id(); }

private:
    void run();

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_work;
    bool m_busy = false;
    bool m_stopping = false;
    std::thread m_worker;
};

} // namespace platform
