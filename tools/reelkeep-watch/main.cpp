// reelkeep-watch: the watch list from a terminal. "add" puts projects on it the way the window
// does and writes and loads the watcher job; "remove" takes one off; "list" prints the watched
// projects.
#include "CommandLine.h"

#include "fcp/FWAppleEvents.h"
#include "foundation/ControllerState.h"
#include "foundation/Settings.h"
#include "foundation/TildePath.h"
#include "platform/desktop/Bundle.h"
#include "platform/files/PathNames.h"
#include "support/FWLog.h"
#include "support/LoggingWindowBridge.h"
#include "watch/ProjectWatching.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The command words in this text are also spelled out in usageProblem and main; a new or renamed
// command has to change in all three places.
constexpr cli::ToolText kTool{
    "reelkeep-watch",
    "usage: reelkeep-watch add FILE|FOLDER...\n"
    "       reelkeep-watch remove FILE\n"
    "       reelkeep-watch list\n",
    "\n"
    "Puts Final Cut Pro projects on Reelkeep's watch list, as dropping them on the window does, and\n"
    "writes and loads the watcher job, so that every save of them is backed up. An XMEML file that\n"
    "any editor exports (\".xml\", or any file whose root element is xmeml) is watched as an export\n"
    "file: each complete write of it is stored as it is, and no editor is asked. Prints the watched\n"
    "projects afterwards (list prints them only).\n"
    "\n"
    "Commands:\n"
    "  add FILE|FOLDER...\n"
    "                watch these project files or export files, and the project files anywhere\n"
    "                in these folders, as a drop on the window does\n"
    "  remove FILE   stop watching the project, given by its path or its file name; its versions\n"
    "                are kept\n"
    "  list          print the watched projects, one a line (or say that none is watched)\n"
    "  --help        show this help and exit\n"
    "  --version     show the version and exit\n"
    "\n"
    "Exit status:\n"
    "  0  done\n"
    "  1  a file is not there or not watched, or the settings cannot be reached; the reason is on\n"
    "     standard error\n"
    "  2  the command line was wrong\n"};

// The program the jobs start: the bundle beside the tools folder.
std::string programBesideTools()
{
    // Two steps up from the executable, past its name and its folder: build/tools/reelkeep-watch
    // gives build/Reelkeep.app/Contents/MacOS/Reelkeep.
    return (fs::path(platform::Bundle::executablePath()).parent_path().parent_path() /
            "Reelkeep.app/Contents/MacOS/Reelkeep")
        .string();
}

// Adds the files and the project files in the folders; false once the list could not be saved.
bool addPaths(reelkeep::WatchList& list, std::vector<std::string>::const_iterator path,
              std::vector<std::string>::const_iterator end, int& status)
{
    // A path that is not there is reported and skipped, and status keeps the failure because later
    // successes do not reset it. With "a.fcp gone.fcp b.fcp", a and b are added, the result is
    // true and the status is still the failure.
    for (; path != end; ++path) {
        std::error_code error;
        const fs::path absolute = fs::absolute(*path, error).lexically_normal();
        // Filled by the folder or the file branch; the third branch continues with the next path,
        // so save is not read unassigned.
        reelkeep::WatchListSave save;
        if (!error && fs::is_directory(absolute, error))
            save = list.addFilesInDirectoryToList(absolute.string());
        else if (!error && fs::is_regular_file(absolute, error))
            save = list.addFileToList(reelkeep::abbreviateWithTildeInPath(absolute.string()));
        else {
            status = cli::failure(kTool, *path + ": no such project file or folder", std::cerr);
            continue;
        }
        // A list that was not saved must not be watched as if it were: no job is written.
        if (!save.saved) {
            status = cli::failure(kTool, save.reason, std::cerr);
            return false;
        }
    }
    return true;
}

// The row of the project given by its path or its file name; none when no project is.
std::optional<std::size_t> rowOfProject(const reelkeep::WatchList& list, const std::string& given)
{
    std::error_code error;
    const std::string absolute = fs::absolute(given, error).lexically_normal().string();
    const auto& projects = list.fileArray();
    for (std::size_t row = 0; row < projects.size(); ++row) {
        const std::string path = reelkeep::expandTildeInPath(projects[row]->projectPath());
        // A bare name matches a project in any folder, the first row winning. A name with a slash
        // must match the full path, so "old/Film.fcp" is not taken for a Film.fcp elsewhere.
        if (path == absolute || (given.find('/') == std::string::npos && platform::lastPathComponent(path) == given))
            return row;
    }
    return std::nullopt;
}

int removeProject(reelkeep::WatchList& list, const std::string& given)
{
    const std::optional<std::size_t> row = rowOfProject(list, given);
    if (!row)
        return cli::failure(kTool, given + ": not a watched project; see reelkeep-watch list", std::cerr);
    // The row is a position in the list as it stands, so it is used at once, before anything can
    // shift the rows.
    const reelkeep::WatchListSave save = list.removeFilesFromList({*row});
    return save.saved ? cli::kExitSuccess : cli::failure(kTool, save.reason, std::cerr);
}

// The command line's own problem; empty when it is usable.
std::string usageProblem(const std::vector<std::string>& arguments)
{
    // Tested first, because the next step reads arguments[0]. Passing these checks is also what
    // lets main read arguments[1] for remove.
    if (arguments.empty())
        return "no command given";
    const std::string& command = arguments[0];
    if (command != "add" && command != "list" && command != "remove")
        return "unknown command '" + command + "'";
    if (command == "list")
        return arguments.size() == 1 ? "" : "list takes no files";
    if (command == "remove")
        return arguments.size() == 2 ? "" : "remove takes one project file";
    return arguments.size() > 1 ? "" : "add needs a project file or folder";
}

} // namespace

// Works in a fixed order: the command line is checked, the settings file is located, the list is
// filled, the command changes it, the job is written if needed, and the resulting list is printed.
// The early returns up to the settings check happen before the log is created; later ones must
// finish it first.
int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // Help and version count only as the sole argument; "list --help" ends as a usage error, since
    // list takes no files.
    if (arguments.size() == 1 && cli::isHelpRequest(arguments[0]))
        return cli::showHelp(kTool, std::cout);
    if (arguments.size() == 1 && cli::isVersionRequest(arguments[0]))
        return cli::showVersion(kTool, std::cout);
    if (const std::string problem = usageProblem(arguments); !problem.empty())
        return cli::usageError(kTool, problem, std::cerr);
    const std::string& command = arguments[0];
    const std::optional<std::string> settingsPath = reelkeep::settingsFilePath();
    if (!settingsPath)
        return cli::failure(kTool, "HOME is not set", std::cerr);

    reelkeep::FWLog::createNewLog(std::string("reelkeep-watch"));
    reelkeep::SettingsFile settings(*settingsPath);
    reelkeep::LoggingWindowBridge window;
    reelkeep::ControllerState state;
    // The settings, window and state are declared before this object and so outlive it. The Final
    // Cut Pro version is passed as a function, which leaves the question unasked until it is
    // called.
    reelkeep::ProjectWatching watching(
        settings, window, state, [] { return reelkeep::FWAppleEvents::finalCutProMajorVersion(); },
        programBesideTools());
    reelkeep::WatchList& list = watching.watchList();
    // Must come before the commands, which add to and search the list held here.
    list.populateWatchFiles();

    int status = cli::kExitSuccess;
    // False means only that a save failed, and the program then ends without writing a job or
    // printing the list. Missing paths still give true and go on, with their failure in status.
    if (command == "add" && !addPaths(list, arguments.begin() + 1, arguments.end(), status)) {
        reelkeep::FWLog::finishWriting();
        return status;
    }
    if (command == "remove")
        status = removeProject(list, arguments[1]);
    // After add the job is written even when some paths were missing, because the others may have
    // been added. After remove it is written only on success, and list leaves it alone.
    if (command == "add" || (command == "remove" && status == cli::kExitSuccess))
        watching.jobs().generateLaunchdPlist();
    // Printed after a failed remove as well, so the output shows what is still watched while
    // status carries the failure.
    for (const auto& project : list.fileArray())
        std::cout << project->projectPath() << '\n';
    if (list.fileArray().empty())
        std::cout << "No project is watched; add one with reelkeep-watch add FILE.\n";
    reelkeep::FWLog::finishWriting();
    return status;
}
