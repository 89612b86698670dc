#include "platform/SystemTools.h"

#include "platform/Bundle.h"

#include <filesystem>
#include <unistd.h>

namespace platform {
namespace {

// The launchd stand-in lives in the bin folder beside the running bundle, in the build tree and in an
// installed tree alike; programs outside a bundle (tests, tools) take the build tree's.
std::string launchctlPath()
{
    if (const std::optional<std::string> bundle = Bundle::mainBundlePath()) {
        const std::string beside = (std::filesystem::path(*bundle).parent_path() / "bin" / "launchctl").string();
        if (::access(beside.c_str(), X_OK) == 0)
            return beside;
    }
    return std::string(REELKEEP_TOOLS_DIR) + "/launchctl";
}

} // namespace

const std::string& systemToolPath(SystemTool tool)
{
    static const std::string chmod = "/bin/chmod";
    static const std::string chown = "/bin/chown";
    static const std::string copy = "/bin/cp";
    static const std::string killall = "/usr/bin/killall";
    static const std::string launchctl = launchctlPath();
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
    __builtin_unreachable();
}

} // namespace platform
