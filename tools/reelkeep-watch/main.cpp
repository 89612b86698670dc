// reelkeep-watch: the watch list from a terminal. "add" puts projects on it the way the window
// does and writes and loads the watcher job; "list" prints the watched projects.
#include "CommandLine.h"

#include "fcp/FWAppleEvents.h"
#include "foundation/ControllerState.h"
#include "foundation/Settings.h"
#include "foundation/TildePath.h"
#include "platform/desktop/Bundle.h"
#include "support/FWLog.h"
#include "support/LoggingWindowBridge.h"
#include "watch/ProjectWatching.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr cli::ToolText kTool{
    "reelkeep-watch",
    "usage: reelkeep-watch add FILE...\n"
    "       reelkeep-watch list\n",
    "\n"
    "Puts Final Cut Pro projects on Reelkeep's watch list, as dropping them on the window does, and\n"
    "writes and loads the watcher job, so that every save of them is backed up. An XMEML file that\n"
    "any editor exports (\".xml\", or any file whose root element is xmeml) is watched as an export\n"
    "file: each complete write of it is stored as it is, and no editor is asked. Prints the watched\n"
    "projects afterwards (list prints them only).\n"
    "\n"
    "Commands:\n"
    "  add FILE...   watch these project files or export files\n"
    "  list          print the watched projects, one a line\n"
    "  --help        show this help and exit\n"
    "  --version     show the version and exit\n"
    "\n"
    "Exit status:\n"
    "  0  done\n"
    "  1  a file is not there or the settings cannot be reached; the reason is on standard error\n"
    "  2  the command line was wrong\n"};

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
    if (arguments.size() == 1 && cli::isHelpRequest(arguments[0]))
        return cli::showHelp(kTool, std::cout);
    if (arguments.size() == 1 && cli::isVersionRequest(arguments[0]))
        return cli::showVersion(kTool, std::cout);
    if (arguments.empty())
        return cli::usageError(kTool, "no command given", std::cerr);
    const std::string& command = arguments[0];
    if (command != "add" && command != "list")
        return cli::usageError(kTool, "unknown command '" + command + "'", std::cerr);
    if ((command == "add") == (arguments.size() == 1))
        return cli::usageError(kTool, command == "add" ? "add needs a project file" : "list takes no files", std::cerr);
    const std::optional<std::string> settingsPath = reelkeep::settingsFilePath();
    if (!settingsPath)
        return cli::failure(kTool, "HOME is not set", std::cerr);

    reelkeep::FWLog::createNewLog(std::string("reelkeep-watch"));
    reelkeep::SettingsFile settings(*settingsPath);
    reelkeep::LoggingWindowBridge window;
    reelkeep::ControllerState state;
    reelkeep::ProjectWatching watching(
        settings, window, state, [] { return reelkeep::FWAppleEvents::finalCutProMajorVersion(); },
        programBesideTools());
    reelkeep::WatchList& list = watching.watchList();
    list.populateWatchFiles();

    int status = cli::kExitSuccess;
    if (command == "add") {
        for (auto file = arguments.begin() + 1; file != arguments.end(); ++file) {
            std::error_code error;
            const fs::path absolute = fs::absolute(*file, error).lexically_normal();
            if (error || !fs::is_regular_file(absolute, error)) {
                status = cli::failure(kTool, *file + ": no such project file", std::cerr);
                continue;
            }
            const reelkeep::WatchListSave save =
                list.addFileToList(reelkeep::abbreviateWithTildeInPath(absolute.string()));
            // A list that was not saved must not be watched as if it were: no job is written.
            if (!save.saved) {
                status = cli::failure(kTool, save.reason, std::cerr);
                reelkeep::FWLog::finishWriting();
                return status;
            }
        }
        watching.jobs().generateLaunchdPlist();
    }
    for (const auto& project : list.fileArray())
        std::cout << project->projectPath() << '\n';
    reelkeep::FWLog::finishWriting();
    return status;
}
