#pragma once

#include <chrono>
#include <functional>

namespace reelkeep::ui {

// The window's detached worker threads, counted so that quitting can let them finish (their
// main-thread calls still answered) before the controller they use goes away.
class Workers {
public:
    static void start(std::function<void()> work);
    static int running();
    // Keeps the event loop turning until every worker has ended or the time is up; false then.
    static bool waitForAll(std::chrono::milliseconds timeout);
};

} // namespace reelkeep::ui
