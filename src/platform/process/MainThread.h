#pragma once

#include <functional>

namespace platform {

// Hands work to the main thread: the window's event loop in window mode, a direct call in the
// background modes (which only ever use the main thread).
class MainThreadDispatcher {
public:
    virtual ~MainThreadDispatcher() = default;
    // Runs work on the main thread; when wait is true, returns only after it has run.
    virtual void perform(std::function<void()> work, bool wait) = 0;
};

class DirectDispatcher final : public MainThreadDispatcher {
public:
    void perform(std::function<void()> work, bool) override { work(); }
};

} // namespace platform
