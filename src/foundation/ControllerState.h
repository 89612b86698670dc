#pragma once

#include <atomic>

namespace reelkeep {

// The controller's flags that long operations read: the cancel flag (written on the main thread,
// polled by workers without a lock) and whether a window exists.
struct ControllerState {
    std::atomic<bool> progressCancelled{true};
    bool hasGUI = false;
};

} // namespace reelkeep
