#pragma once

#include <exception>
#include <thread>

namespace platform {

// Runs `beside` on a thread of its own while `here` runs on the calling one, and returns once both
// are done. An exception of either reaches the caller; when both fail, that of `here`. With `apart`
// false both run on the calling thread, `beside` first: for work smaller than a thread's start,
// which a busy machine can delay by milliseconds.
template <class Beside, class Here> void runSideBySide(Beside&& beside, Here&& here, bool apart = true)
{
    std::exception_ptr besideFailure;
    const auto runBeside = [&] {
        try {
            beside();
        } catch (...) {
            besideFailure = std::current_exception();
        }
    };
    if (apart) {
        const std::jthread thread(runBeside);
        here();
    } else {
        runBeside();
        here();
    }
    if (besideFailure)
        std::rethrow_exception(besideFailure);
}

} // namespace platform
