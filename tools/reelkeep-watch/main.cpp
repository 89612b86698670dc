// reelkeep-watch: the watch list from a terminal. "add" puts projects on it the way the window
// does, and writes and loads the watcher job; "list" prints the watched projects.
#include "fcp/FWAppleEvents.h"
#include "foundation/ControllerState.h"
#include "foundation/Settings.h"
#include "foundation/TildePath.h"
#include "platform/Bundle.h"
#include "support/FWLog.h"
#include "support/LoggingWindowBridge.h"
#include "watch/ProjectWatching.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

int usage()
{
    std::cerr << "usage: reelkeep-watch add FILE...\n"
                 "       reelkeep-watch list\n";
    return 2;
}

// The program the jobs start: the bundle beside the tools folder.
std::string programBesideTools()
{
    return (fs::path(platform::Bundle::executablePath()).parent_path().parent_path() /
            "Reelkeep.app/Contents/MacOS/Reelkeep")
        .string();
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.empty() || (arguments[0] != "add" && arguments[0] != "list") ||
        (arguments[0] == "add") == (arguments.size() == 1))
        return usage();
    const std::optional<std::string> settingsPath = reelkeep::settingsFilePath();
    if (!settingsPath) {
        std::cerr << "reelkeep-watch: HOME is not set\n";
        return 1;
    }

    reelkeep::FWLog::createNewLog(std::string("reelkeep-watch"));
    reelkeep::SettingsFile settings(*settingsPath);
    reelkeep::LoggingWindowBridge window;
    reelkeep::ControllerState state;
    reelkeep::ProjectWatching watching(
        settings, window, state, [] { return reelkeep::FWAppleEvents::finalCutProMajorVersion(); },
        programBesideTools());
    reelkeep::WatchList& list = watching.watchList();
    list.populateWatchFiles();

    int status = 0;
    if (arguments[0] == "add") {
        for (auto file = arguments.begin() + 1; file != arguments.end(); ++file) {
            std::error_code error;
            const fs::path absolute = fs::absolute(*file, error).lexically_normal();
            if (error || !fs::is_regular_file(absolute, error)) {
                std::cerr << "reelkeep-watch: " << *file << ": no such project file\n";
                status = 1;
                continue;
            }
            list.addFileToList(reelkeep::abbreviateWithTildeInPath(absolute.string()));
        }
        watching.jobs().generateLaunchdPlist();
    }
    for (const auto& project : list.fileArray())
        std::cout << project->projectPath() << '\n';
    reelkeep::FWLog::finishWriting();
    return status;
}
