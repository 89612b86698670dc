#include "platform/SystemTools.h"

namespace platform {

const std::string& systemToolPath(SystemTool tool)
{
    static const std::string chmod = "/bin/chmod";
    static const std::string chown = "/bin/chown";
    static const std::string copy = "/bin/cp";
    static const std::string killall = "/usr/bin/killall";
    static const std::string launchctl = std::string(REELKEEP_TOOLS_DIR) + "/launchctl";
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
