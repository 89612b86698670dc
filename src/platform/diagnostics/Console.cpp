/*
 * Writes one message to standard error and to syslog while holding a lock, so that two threads'
 * messages cannot mix and both outputs keep one order.
 */
#include "platform/diagnostics/Console.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <syslog.h>
#include <unistd.h>

namespace platform {

void consoleLog(std::string_view message)
{
    static std::mutex lock;
    // The view need not end in a null character, which "%s" relies on.
    const std::string text(message);
    std::lock_guard guard(lock);
    std::fprintf(stderr, "%s[%d] %s\n", program_invocation_short_name, static_cast<int>(getpid()), text.c_str());
    std::fflush(stderr);
    syslog(LOG_NOTICE, "%s", text.c_str());
}

} // namespace platform
