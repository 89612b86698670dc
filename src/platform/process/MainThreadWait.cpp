/*
 * Keeps one process-wide event handler behind a mutex; a wait tries it first and sleeps when none
 * is installed or it answers false.
 */
#include "platform/process/MainThreadWait.h"

#include <mutex>
#include <thread>

namespace platform {
namespace {

std::mutex g_handlingLock;
EventHandling g_handling;

EventHandling installedHandling()
{
    const std::lock_guard lock(g_handlingLock);
    return g_handling;
}

} // namespace

void setMainThreadEventHandling(EventHandling handling)
{
    const std::lock_guard lock(g_handlingLock);
    g_handling = std::move(handling);
}

void waitHandlingEvents(std::chrono::milliseconds duration)
{
    // A copy is run outside the lock, so other threads can wait or install meanwhile.
    const EventHandling handling = installedHandling();
    if (!handling || !handling(duration))
        std::this_thread::sleep_for(duration);
}

} // namespace platform
