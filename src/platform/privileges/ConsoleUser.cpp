#include "platform/privileges/ConsoleUser.h"

#include <cstring>
#include <mutex>
#include <utmp.h>

namespace platform {
namespace {

std::mutex g_lock;
bool g_overridden = false;
std::optional<std::string> g_override;

bool isConsoleLine(const char* line)
{
    return std::strncmp(line, "tty", 3) == 0 || line[0] == ':' || std::strcmp(line, "console") == 0 ||
           std::strncmp(line, "seat", 4) == 0;
}

} // namespace

std::optional<std::string> consoleUserName()
{
    std::lock_guard guard(g_lock);
    if (g_overridden)
        return g_override;

    std::optional<std::string> found;
    setutent();
    while (const utmp* entry = getutent()) {
        if (entry->ut_type != USER_PROCESS)
            continue;
        const std::string line(entry->ut_line, strnlen(entry->ut_line, sizeof entry->ut_line));
        if (!isConsoleLine(line.c_str()))
            continue;
        found = std::string(entry->ut_user, strnlen(entry->ut_user, sizeof entry->ut_user));
        break;
    }
    endutent();
    return found;
}

void setConsoleUserForTesting(std::optional<std::string> name)
{
    std::lock_guard guard(g_lock);
    g_overridden = true;
    g_override = std::move(name);
}

void clearConsoleUserForTesting()
{
    std::lock_guard guard(g_lock);
    g_overridden = false;
    g_override.reset();
}

} // namespace platform
