/*
 * Maps each tool to a path. All are fixed except launchctl, which programBesideBundle() looks for
 * next to the running bundle.
 */
#include "platform/desktop/SystemTools.h"

#include "platform/desktop/Bundle.h"

#include <filesystem>
#include <unistd.h>

namespace platform {

std::string programBesideBundle(const std::string& name)
{
    if (const std::optional<std::string> bundle = Bundle::mainBundlePath()) {
        // For a bundle at /opt/Player.app this is /opt/bin/name. A candidate that is not
        // executable is passed over for the compiled-in folder, whose path is returned without a
        // check.
        const std::string beside = (std::filesystem::path(*bundle).parent_path() / "bin" / name).string();
        if (::access(beside.c_str(), X_OK) == 0)
            return beside;
    }
    return std::string(REELKEEP_TOOLS_DIR) + "/" + name;
}

const std::string& systemToolPath(SystemTool tool)
{
    // Function-local statics are set once, on the first call, so launchctl is not searched for
    // again and the returned references stay valid.
    static const std::string chmod = "/bin/chmod";
    static const std::string chown = "/bin/chown";
    static const std::string copy = "/bin/cp";
    static const std::string killall = "/usr/bin/killall";
    static const std::string launchctl = programBesideBundle("launchctl");
    static const std::string makeDirectory = "/bin/mkdir";
    static const std::string move = "/bin/mv";
    static const std::string remove = "/bin/rm";
    static const std::string touch = "/usr/bin/touch";
    switch (tool) {
    case SystemTool::Chmod:
        return chmod;
    case SystemTool::Chown:
        return chown;
    case SystemTool::Copy:
        return copy;
    case SystemTool::Killall:
        return killall;
    case SystemTool::Launchctl:
        return launchctl;
    case SystemTool::MakeDirectory:
        return makeDirectory;
    case SystemTool::Move:
        return move;
    case SystemTool::Remove:
        return remove;
    case SystemTool::Touch:
        return touch;
    }
    // A new SystemTool needs its own case above, because reaching this point is undefined
    // behaviour.
    __builtin_unreachable();
}

} // namespace platform
