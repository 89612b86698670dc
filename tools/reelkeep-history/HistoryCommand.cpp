#include "HistoryCommand.h"

#include "CommandLine.h"
#include "HistoryVersions.h"
#include "VersionListText.h"
#include "foundation/Progress.h"
#include "history/ChangeLineFilter.h"
#include "history/VersionOutline.h"
#include "history/VersionSearch.h"
#include "platform/text/AsciiCase.h"
#include "platform/plist/PlistJson.h"
#include "support/FWLog.h"

#include <filesystem>
#include <optional>
#include <ostream>

namespace reelkeep {

namespace fs = std::filesystem;

namespace {

constexpr cli::ToolText kTool{
    "reelkeep-history",
    "usage: reelkeep-history [--json] [--no-cache] [--filter KEY[,KEY...]] [--search TEXT] FOLDER\n",
    "\n"
    "Prints the versions Reelkeep keeps in a project's version folder, newest first: each version's\n"
    "number, date, size and file, then what changed since the version before it.\n"
    "FOLDER is one project's folder in the storage folder, by default\n"
    "~/Library/Application Support/Fernwick/Reelkeep/Versions/Film.fcp.\n"
    "\n"
    "The change lines are kept in the project's changelist cache, the one the Reelkeep window reads,\n"
    "in ~/Library/Application Support/Fernwick/Reelkeep/Caches/; only versions not in it yet are\n"
    "compared, and the cache is written when something was added. On a terminal a progress bar on\n"
    "standard error shows the comparisons.\n"
    "\n"
    "Options:\n"
    "  --json       print the version records as a JSON array\n"
    "  --no-cache   compare every version afresh; read and write no cache\n"
    "  --filter KEY[,KEY...]\n"
    "               hide a kind of change line, as the filters of the Reelkeep window do; the\n"
    "               option may be repeated. KEY is one of filterInPoints, filterOutPoints,\n"
    "               filterMarkers, filterFilters (also generators and transitions),\n"
    "               filterSequences, filterClips, filterSubclips, filterFreezeFrames,\n"
    "               filterBins, filterMulticlips\n"
    "  --search TEXT\n"
    "               only the change lines that contain TEXT, ignoring case, and only the\n"
    "               versions that have one; the filters then act on what was found\n"
    "  --help       show this help and exit\n"
    "  --version    show the version and exit\n"
    "\n"
    "Exit status:\n"
    "  0  the versions were printed (also when the folder holds none)\n"
    "  1  the folder or its cache could not be read; the reason is on standard error\n"
    "  2  the command line was wrong\n"
    "  130  interrupted (Ctrl-C) while comparing; a second interrupt stops at once\n"
    "\n"
    "Each run writes its log to ~/Library/Logs/Fernwick/reelkeep-history.1.log (five logs rotate).\n"};

// As a shell reports a program ended by an interrupt.
constexpr int kExitInterrupted = 130;

constexpr cli::Option kOptions[] = {{"--json"}, {"--no-cache"}, {"--filter", "KEY"}, {"--search", "TEXT"}};

struct Options {
    bool json = false;
    bool useCache = true;
    std::string folder;
    // The filters as the window's settings hold them: 1 for each filter that is on.
    platform::PlistDictionary filters;
    std::optional<std::string> search;
};

// "a,b," gives "a", "b" and "": an empty key is refused like any unknown one.
std::vector<std::string> splitAtCommas(const std::string& text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
        parts.push_back(text.substr(start, comma - start));
    parts.push_back(text.substr(start));
    return parts;
}

// The keys of every --filter into filters; empty when all are known, otherwise the problem.
std::string readFilters(const cli::Arguments& arguments, platform::PlistDictionary& filters)
{
    for (const std::string& value : arguments.values("--filter")) {
        for (const std::string& key : splitAtCommas(value)) {
            if (!isChangeLineFilterKey(key))
                return "unknown filter '" + key + "'; see --help for the filter keys";
            filters[key] = 1;
        }
    }
    return {};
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

// The storage folder itself is the likely mistake: it holds version folders and no versions. Its
// first version folder, to name in the message; none for any other folder.
std::optional<std::string> versionFolderInside(const std::string& folder)
{
    std::optional<std::string> subfolder;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("."))
            continue;
        if (!entry.is_directory(error)) {
            const std::string extension = platform::asciiLowercased(entry.path().extension().string());
            if (extension == ".fcp" || extension == ".xml")
                return std::nullopt;
        } else if (!subfolder || name < fs::path(*subfolder).filename().string()) {
            subfolder = entry.path().string();
        }
    }
    return subfolder;
}

void printJson(const std::vector<VersionRecord>& versions, std::ostream& out)
{
    platform::PlistArray records;
    for (const VersionRecord& record : versions)
        records.emplace_back(record.toPlist());
    out << platform::jsonFromPlist(records) << '\n';
}

// versions: the folder's version list; shown: what the window's outline shows of it.
void print(const std::vector<VersionRecord>& versions, const std::vector<VersionRecord>& shown, const Options& options,
           std::ostream& out)
{
    if (options.json)
        printJson(shown, out);
    else if (versions.empty())
        out << "No versions in " << options.folder
            << " (versions are files named like Film.00001.fcp and Film.00001.xml)\n";
    else if (shown.empty())
        out << "No change line contains \"" << *options.search << "\"\n";
    else
        out << versionListText(shown);
}

} // namespace

int runHistoryCommand(const std::vector<std::string>& arguments, WindowBridge& window, VersionRecordSource& records,
                      Progress& progress, std::ostream& out, std::ostream& errors)
{
    const cli::ParsedArguments parsed = cli::parseArguments(arguments, kOptions);
    if (!parsed.arguments)
        return cli::usageError(kTool, parsed.error, errors);
    if (parsed.arguments->wantsHelp())
        return cli::showHelp(kTool, out);
    if (parsed.arguments->wantsVersion())
        return cli::showVersion(kTool, out);
    if (parsed.arguments->operands.size() != 1)
        return cli::usageError(
            kTool, parsed.arguments->operands.empty() ? "a version folder is needed" : "only one folder at a time",
            errors);

    Options options;
    options.json = parsed.arguments->has("--json");
    options.useCache = !parsed.arguments->has("--no-cache");
    if (const std::string problem = readFilters(*parsed.arguments, options.filters); !problem.empty())
        return cli::usageError(kTool, problem, errors);
    options.search = parsed.arguments->value("--search");
    if (options.search && options.search->empty())
        return cli::usageError(kTool, "the search text is empty", errors);
    const std::string& given = parsed.arguments->operands.front();
    options.folder = fullFolderPath(given);
    std::error_code error;
    if (!fs::exists(options.folder, error))
        return cli::failure(kTool, given + ": No such file or directory", errors);
    if (!fs::is_directory(options.folder, error))
        return cli::failure(kTool, given + ": is not a folder; give a project's version folder", errors);
    if (const std::optional<std::string> inside = versionFolderInside(options.folder))
        return cli::failure(
            kTool, given + ": holds folders, not versions; give one project's version folder, such as " + *inside,
            errors);

    FWLog::createNewLog(std::string(kTool.name));
    const std::optional<std::vector<VersionRecord>> versions =
        HistoryVersions(window, records, progress, errors).versions(options.folder, options.useCache);
    FWLog::finishWriting();
    if (!versions && progress.progressCancelled()) {
        cli::failure(kTool, "interrupted; the cache was left as it was", errors);
        return kExitInterrupted;
    }
    if (!versions)
        return cli::kExitFailure;
    const std::optional<std::vector<VersionRecord>> found =
        options.search ? versionSearchArray(*versions, *options.search) : std::nullopt;
    print(*versions, shownVersions(*versions, found, ChangeLineFilter::fromSettings(options.filters)), options, out);
    return cli::kExitSuccess;
}

} // namespace reelkeep
