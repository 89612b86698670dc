#pragma once

#include <chrono>
#include <functional>

namespace platform {

// How a wait keeps a window answering: a program with an event loop installs how its main thread
// handles events for a while, answering false on any other thread. Without one, every wait sleeps.
using EventHandling = std::function<bool(std::chrono::milliseconds)>;

// Installs the handling, or takes it away with an empty one.
void setMainThreadEventHandling(EventHandling handling);

// Waits about that long: handling the window's events when called on its main thread, sleeping
// otherwise.
void waitHandlingEvents(std::chrono::milliseconds duration);

} // namespace platform
