// reelkeep-privileged-helper: carries out, with the administrator right that pkexec gave it, the
// program's own privileged operations that arrive on standard input, on the program's own folders
// of the user who asked, and answers each on standard output. Anything else is refused. Ends when
// the program closes the pipe, that is with its run.

#include "platform/diagnostics/Console.h"
#include "platform/files/AnchoredPath.h"
#include "platform/privileges/PrivilegedChannel.h"
#include "platform/text/Format.h"
#include "platform/text/LineEscaping.h"
#include "support/PrivilegedOperations.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <string>
#include <string_view>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace channel = platform::PrivilegedChannel;

// The user who asked: pkexec names them; run without it, the helper acts for whoever runs it.
uid_t caller()
{
    const char* uid = std::getenv("PKEXEC_UID");
    if (!uid)
        return ::getuid();
    char* end = nullptr;
    const unsigned long value = std::strtoul(uid, &end, 10);
    return end == uid || *end != '\0' ? ::getuid() : static_cast<uid_t>(value);
}

// The home the program named, when it is a folder of the user who asked, reached without a link;
// otherwise the user's home from the accounts.
std::string callersHome(uid_t uid, int argc, char** argv)
{
    if (argc == 3 && std::string_view(argv[1]) == "--home" && platform::isPlainAbsolutePath(argv[2])) {
        int error = 0;
        struct stat info {};
        const std::optional<platform::AnchoredPath> home = platform::anchorPath(argv[2], error);
        if (home && ::fstatat(home->parent.get(), home->name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISDIR(info.st_mode) && info.st_uid == uid)
            return argv[2];
    }
    const passwd* entry = ::getpwuid(uid);
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

std::string commandText(const std::vector<std::string>& command)
{
    std::string text;
    for (const std::string& part : command)
        text += (text.empty() ? "" : " ") + part;
    return platform::escapedForOneLine(text);
}

std::int32_t carryOut(const std::vector<std::string>& command, const reelkeep::PrivilegedPlaces& places)
{
    const reelkeep::PrivilegedOutcome outcome = reelkeep::carryOutPrivilegedOperation(command, places);
    if (outcome.refusal) {
        platform::consoleLog(platform::stringWithFormat("Refused privileged command: %@ (%@)", commandText(command),
                                                        platform::escapedForOneLine(*outcome.refusal)));
        return -EPERM;
    }
    if (outcome.error == 0)
        return 0;
    // Answered as the tool itself would have ended: it ran, and failed.
    platform::consoleLog(platform::stringWithFormat("Privileged command failed: %@ (%@)", commandText(command),
                                                    std::string(std::strerror(outcome.error))));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    ::signal(SIGPIPE, SIG_IGN);
    const uid_t uid = caller();
    const std::string home = callersHome(uid, argc, argv);
    if (home.empty())
        return 1;
    ::setenv("HOME", home.c_str(), 1);
    const reelkeep::PrivilegedPlaces places = reelkeep::PrivilegedPlaces::forUser(home, uid);
    if (!channel::writeStatus(STDOUT_FILENO, channel::kHelperReady))
        return 1;
    while (const auto command = channel::readRequest(STDIN_FILENO))
        if (!channel::writeStatus(STDOUT_FILENO, carryOut(*command, places)))
            break;
    return 0;
}
