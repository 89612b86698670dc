#include "HistoryCommand.h"

#include "platform/PlistJson.h"
#include "VersionListText.h"
#include "history/ChangelistCache.h"
#include "history/ProgramVersion.h"
#include "platform/Bundle.h"
#include "support/FWLog.h"

#include <filesystem>
#include <iostream>
#include <optional>

namespace reelkeep {

namespace fs = std::filesystem;

namespace {

struct Options {
    bool json = false;
    std::string folder;
};

std::optional<Options> parseArguments(const std::vector<std::string>& arguments)
{
    Options options;
    for (const std::string& argument : arguments) {
        if (argument == "--json")
            options.json = true;
        else if (options.folder.empty() && !argument.empty() && argument.front() != '-')
            options.folder = argument;
        else
            return std::nullopt;
    }
    if (options.folder.empty())
        return std::nullopt;
    return options;
}

// Records carry the full path of every file, and the window reads the same cache: never a
// relative one, nor a trailing slash.
std::string fullFolderPath(const std::string& folder)
{
    std::error_code ignored;
    std::string path = fs::absolute(folder, ignored).lexically_normal().string();
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// build/bin/../Reelkeep.app: the bundle the tools are built beside.
std::string bundleBesideTools()
{
    return (fs::path(platform::Bundle::executablePath()).parent_path().parent_path() / "Reelkeep.app").string();
}

} // namespace

int runHistoryCommand(const std::vector<std::string>& arguments, WindowBridge& window, ControllerState& state,
                      VersionRecordSource& records, Progress& progress)
{
    const std::optional<Options> options = parseArguments(arguments);
    if (!options) {
        std::cerr << "usage: reelkeep-history [--json] FOLDER\n";
        return 2;
    }
    const std::string folder = fullFolderPath(options->folder);
    std::error_code ignored;
    if (!fs::is_directory(folder, ignored)) {
        std::cerr << "reelkeep-history: " << folder << " is not a folder\n";
        return 1;
    }
    const std::string bundle = bundleBesideTools();
    const std::optional<std::string> programVersion = programVersionOfBundle(bundle);
    if (!programVersion)
        std::cerr << "reelkeep-history: no version in " << bundle << "; the cache is rebuilt and left unstamped\n";

    FWLog::createNewLog(std::string("reelkeep-history"));
    ChangelistCache cache(window, state, records, programVersion);
    const std::optional<std::vector<VersionRecord>> versions = cache.populateChangeListForProject(folder, progress);
    FWLog::finishWriting();
    if (!versions) {
        std::cerr << "Unable to load cache. Reelkeep was unable to determine version information.\n";
        return 1;
    }
    if (options->json) {
        platform::PlistArray records;
        for (const VersionRecord& record : *versions)
            records.emplace_back(record.toPlist());
        std::cout << platform::jsonFromPlist(records) << "\n";
    } else {
        std::cout << versionListText(*versions);
    }
    return 0;
}

} // namespace reelkeep
