// reelkeep-privileged-helper: carries out, with the administrator right that pkexec gave it, the
// program's own privileged operations that arrive on standard input, and answers each on standard
// output. Anything else is refused. Ends when the program closes the pipe, that is with its run.

#include "platform/process/ChildProcess.h"
#include "platform/diagnostics/Console.h"
#include "platform/text/Format.h"
#include "platform/privileges/PrivilegedChannel.h"
#include "support/PrivilegedOperations.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace channel = platform::PrivilegedChannel;

// pkexec leaves a clean environment; the user's own folders (the protected ones among them) are
// those of the user who asked.
void adoptCallersHome()
{
    const char* uid = std::getenv("PKEXEC_UID");
    if (!uid)
        return;
    char* end = nullptr;
    const unsigned long value = std::strtoul(uid, &end, 10);
    if (end == uid || *end != '\0')
        return;
    if (const passwd* entry = ::getpwuid(static_cast<uid_t>(value)); entry && entry->pw_dir)
        ::setenv("HOME", entry->pw_dir, 1);
}

std::int32_t carryOut(const std::vector<std::string>& command)
{
    if (!reelkeep::isDesignedPrivilegedOperation(command)) {
        std::string text;
        for (const std::string& part : command)
            text += (text.empty() ? "" : " ") + part;
        platform::consoleLog(platform::stringWithFormat("Refused privileged command: %@", text));
        return -EPERM;
    }
    platform::ChildProcess tool(command.front(), std::vector<std::string>(command.begin() + 1, command.end()));
    int error = 0;
    if (!tool.start(&error))
        return -(error ? error : ENOEXEC);
    return tool.waitUntilExit();
}

} // namespace

int main()
{
    ::signal(SIGPIPE, SIG_IGN);
    adoptCallersHome();
    if (!channel::writeStatus(STDOUT_FILENO, channel::kHelperReady))
        return 1;
    while (const auto command = channel::readRequest(STDIN_FILENO))
        if (!channel::writeStatus(STDOUT_FILENO, carryOut(*command)))
            break;
    return 0;
}
