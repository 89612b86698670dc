#pragma once

#include <chrono>
#include <functional>

namespace reelkeep::ui {

bool isMainThread();
// Runs work on the thread of the application's event loop; with wait, returns after it has run.
// Called on the main thread, work runs at once.
void performOnMainThread(std::function<void()> work, bool wait);
// On the main thread, handles the window's events for that long and answers true; elsewhere
// answers false at once.
bool handleMainThreadEvents(std::chrono::milliseconds duration);

} // namespace reelkeep::ui
