#pragma once

#include <exception>
#include <thread>

namespace platform {

// Runs `beside` on a thread of its own while `here` runs on the calling one, and returns once both
// are done. An exception of either reaches the caller; when both fail, that of `here`.
template <class Beside, class Here> void runSideBySide(Beside&& beside, Here&& here)
{
    std::exception_ptr besideFailure;
    {
        const std::jthread thread([&] {
            try {
                beside();
            } catch (...) {
                besideFailure = std::current_exception();
            }
        });
        here();
    }
    if (besideFailure)
        std::rethrow_exception(besideFailure);
}

} // namespace platform
