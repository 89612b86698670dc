#pragma once

#include <functional>

namespace reelkeep::ui {

bool isMainThread();
// Runs work on the thread of the application's event loop; with wait, returns after it has run.
// Called on the main thread, work runs at once.
void performOnMainThread(std::function<void()> work, bool wait);

} // namespace reelkeep::ui
