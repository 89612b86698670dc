/*
 * Turns the command line into one action on a project's version folder: restore, mark, list what
 * pruning would remove, compare two versions, or print the history. The options are read into one
 * Options value by small readers that each return a problem text, empty when all is well, and that
 * build on what earlier readers stored. Only when all have passed is the project operand resolved
 * to a folder and the action chosen. The history itself goes through fixed stages: versions,
 * marks, search, filters, printing, and pictures last.
 */
#include "HistoryCommand.h"

#include "CommandLine.h"
#include "CompareCommand.h"
#include "HistoryPictures.h"
#include "HistoryVersions.h"
#include "MarkCommand.h"
#include "ProjectOperand.h"
#include "PruneCommand.h"
#include "RestoreCommand.h"
#include "VersionListText.h"
#include "foundation/Progress.h"
#include "foundation/Settings.h"
#include "history/VersionMarks.h"
#include "history/ChangeLineFilter.h"
#include "history/VersionOutline.h"
#include "history/VersionSearch.h"
#include "platform/plist/PlistJson.h"
#include "platform/text/LineEscaping.h"
#include "support/FWLog.h"

#include <optional>
#include <ostream>

namespace reelkeep {

namespace {

// The filter keys in the help are plain text, while readFilters asks isChangeLineFilterKey. A key
// added there has to be added here by hand.
constexpr cli::ToolText kTool{
    "reelkeep-history",
    "usage: reelkeep-history [--json] [--no-cache] [--filter KEY[,KEY...]] [--search TEXT] [--picture FOLDER] "
    "PROJECT\n"
    "       reelkeep-history --compare A B PROJECT\n"
    "       reelkeep-history --prune --dry-run PROJECT\n"
    "       reelkeep-history --restore N [--to PATH] PROJECT\n"
    "       reelkeep-history --keep N | --unkeep N | --note N TEXT PROJECT\n",
    "\n"
    "Prints the versions Reelkeep keeps in a project's version folder, newest first: each version's\n"
    "number, date, size and file, then what changed since the version before it.\n"
    "PROJECT is a watched project's file or file name (Film.fcp), or one project's folder in the\n"
    "storage folder, by default ~/Library/Application Support/Fernwick/Reelkeep/Versions/Film.fcp.\n"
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
    "  --compare A B\n"
    "               print what changed in version B against version A, the lines reelkeep-diff\n"
    "               prints for their XML files; each pair's lines are kept in the cache\n"
    "  --prune --dry-run\n"
    "               print the files the retention rules would remove from the folder now, one a\n"
    "               line; nothing is removed (the rules run by themselves after each backup)\n"
    "  --restore N  put version N back in the watched project's place, as the window's Restore This\n"
    "               Version does: the project as it is now is stored first as a new version, and\n"
    "               a project open in Final Cut Pro is closed and opened again (one with unsaved\n"
    "               changes is refused)\n"
    "  --to PATH    with --restore, write a copy of version N to PATH instead (also for a version\n"
    "               that has only its XML); the project is left as it is\n"
    "  --keep N     keep version N forever: the retention rules never remove it, and it counts for\n"
    "               none of their limits\n"
    "  --unkeep N   let the retention rules apply to version N again\n"
    "  --note N TEXT\n"
    "               put the note TEXT on version N (\"sent to the client\"); it is shown with the\n"
    "               version's change lines and found by --search. An empty TEXT removes the note\n"
    "  --picture FOLDER\n"
    "               also write into FOLDER a picture (SVG) of what changed in each XML version,\n"
    "               named after the version: Film.00012.svg\n"
    "  --help       show this help and exit\n"
    "  --version    show the version and exit\n"
    "\n"
    "Exit status:\n"
    "  0  the versions were printed (also when the folder holds none) or compared, the version restored or\n"
    "     its mark written\n"
    "  1  the folder or its cache could not be read, or the version could not be restored; the\n"
    "     reason is on standard error\n"
    "  2  the command line was wrong\n"
    "  130  interrupted (Ctrl-C) while comparing; a second interrupt stops at once\n"
    "\n"
    "Each run writes its log to ~/Library/Logs/Fernwick/reelkeep-history.1.log (five logs rotate).\n"};

// As a shell reports a program ended by an interrupt.
constexpr int kExitInterrupted = 130;

// --compare and --note each take one value here although the user types two. Version B and the
// note's TEXT arrive as operands in front of PROJECT, and readOperands picks them up.
constexpr cli::Option kOptions[] = {
    {"--json"},        {"--no-cache"},  {"--filter", "KEY"},    {"--search", "TEXT"}, {"--compare", "A"},
    {"--prune"},       {"--dry-run"},   {"--restore", "N"},     {"--to", "PATH"},     {"--keep", "N"},
    {"--unkeep", "N"}, {"--note", "N"}, {"--picture", "FOLDER"}};

// What the command line asked for. Once the readers have passed, at most one of restore, mark,
// compare and pruneDryRun is set; with none of them the history is printed.
struct Options {
    bool json = false;
    bool useCache = true;
    std::string folder;
    // The filters as the window's settings hold them: 1 for each filter that is on.
    platform::PlistDictionary filters;
    // Unset means no search at all; an empty text is refused before it gets any further.
    std::optional<std::string> search;
    std::optional<int> restore;
    // Set only together with restore; unset means that the project itself is to be replaced.
    std::optional<std::string> copyPath;
    std::optional<MarkRequest> mark;
    std::optional<CompareRequest> compare;
    bool pruneDryRun = false;
};

// A version number as the user types it: digits only, at least 1.
std::optional<int> versionNumber(const std::string& text)
{
    // Nine digits at most keep the value within an int, so std::stoi cannot throw: 999999999 still
    // fits. Signs and spaces are refused along with other characters. Leading zeros are fine, so
    // "00012" gives 12.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int number = std::stoi(text);
    // "0" and "000" get this far and are refused here.
    return number > 0 ? std::optional<int>(number) : std::nullopt;
}

// The restore options into options; empty when they make sense, otherwise the problem.
std::string readRestore(const cli::Arguments& arguments, Options& options)
{
    // --to is read even when --restore is absent, so that the last line can report it as
    // misplaced.
    options.copyPath = arguments.value("--to");
    if (const std::optional<std::string> number = arguments.value("--restore")) {
        options.restore = versionNumber(*number);
        if (!options.restore)
            return "'" + *number + "' is not a version number";
        if (options.copyPath && options.copyPath->empty())
            return "the copy's path is empty";
        return {};
    }
    return options.copyPath ? "--to goes with --restore" : "";
}

// The one mark option given into options.mark; empty when it makes sense, otherwise the problem.
std::string readMark(const cli::Arguments& arguments, Options& options)
{
    constexpr std::pair<const char*, MarkRequest::Kind> kinds[] = {{"--keep", MarkRequest::Kind::Keep},
                                                                   {"--unkeep", MarkRequest::Kind::Unkeep},
                                                                   {"--note", MarkRequest::Kind::Note}};
    // The loop goes on after a match in order to catch a second mark option. With "--keep 3
    // --unkeep 4" the first pass sets options.mark and the second finds it set and refuses.
    for (const auto& [option, kind] : kinds) {
        const std::optional<std::string> number = arguments.value(option);
        if (!number)
            continue;
        // options.restore is already filled in at this point, because readRestore runs before this
        // reader.
        if (options.restore || options.mark)
            return "give one of --restore, --keep, --unkeep and --note at a time";
        const std::optional<int> version = versionNumber(*number);
        if (!version)
            return "'" + *number + "' is not a version number";
        // The note's text is left empty here; readOperands puts it in, as it comes as an operand.
        options.mark = MarkRequest{kind, *version, {}};
    }
    return {};
}

// --compare's older version into options.compare; empty when it makes sense, otherwise the problem.
std::string readCompare(const cli::Arguments& arguments, Options& options)
{
    const std::optional<std::string> number = arguments.value("--compare");
    if (!number)
        return {};
    // This relies on readRestore and readMark having run before; called earlier, it would let a
    // forbidden pair through.
    if (options.restore || options.mark)
        return "--compare goes alone, without --restore, --keep, --unkeep or --note";
    const std::optional<int> older = versionNumber(*number);
    if (!older)
        return "'" + *number + "' is not a version number";
    // The newer version is 0 until readNewer fills it in from the operands. useCache is copied
    // now, so --no-cache must have been read before this.
    options.compare = CompareRequest{*older, 0, options.useCache};
    return {};
}

// --prune --dry-run into options; empty when it makes sense, otherwise the problem.
std::string readPrune(const cli::Arguments& arguments, Options& options)
{
    const bool prune = arguments.has("--prune");
    // The two switches are valid only together. If they differ, the one that was given decides the
    // message; if both are absent, pruneDryRun simply stays false.
    if (prune != arguments.has("--dry-run"))
        return prune ? "--prune only lists what would be removed: add --dry-run" : "--dry-run goes with --prune";
    // As the last of the mode readers, this one can check against all three others.
    if (prune && (options.restore || options.mark || options.compare))
        return "--prune goes alone, without --restore, --compare, --keep, --unkeep or --note";
    options.pruneDryRun = prune;
    return {};
}

// With --compare, the newer version B into options.compare; empty when it is a number.
std::string readNewer(const std::string& operand, Options& options)
{
    const std::optional<int> newer = versionNumber(operand);
    if (!newer)
        return "'" + operand + "' is not a version number";
    // options.compare must be set already; readOperands calls this only when it is.
    options.compare->newer = *newer;
    return {};
}

// The operands: PROJECT, after the note's TEXT with --note. Empty when they fit, otherwise the problem.
std::string readOperands(const cli::Arguments& arguments, Options& options, std::string& project)
{
    const bool withNote = options.mark && options.mark->kind == MarkRequest::Kind::Note;
    // For "--note 3 TEXT Film.fcp" the 3 belongs to the option and two operands remain, TEXT and
    // Film.fcp. The same holds for B and the project with --compare; every other form takes the
    // project alone.
    const std::size_t wanted = withNote || options.compare ? 2 : 1;
    const std::vector<std::string>& operands = arguments.operands;
    // A single operand after --compare is taken to be the project, so the message asks for version
    // B. With no operand at all the folder is what is missing.
    if (operands.size() < wanted && options.compare)
        return operands.size() == 1 ? "--compare needs version B before the project" : "a version folder is needed";
    if (operands.size() < wanted)
        return withNote && operands.size() == 1 ? "--note needs the note's text before the project"
                                                : "a version folder is needed";
    // An unquoted note of several words also ends here, because each word counts as an operand.
    if (operands.size() > wanted)
        return "only one folder at a time";
    if (withNote)
        options.mark->note = operands.front();
    // The project is the last operand in every form, and the first one is the note or version B
    // where there are two.
    project = operands.back();
    return options.compare ? readNewer(operands.front(), options) : std::string();
}

// "a,b," gives "a", "b" and "": an empty key is refused like any unknown one.
std::vector<std::string> splitAtCommas(const std::string& text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Each round cuts the part before the next comma and moves start past it. The text after the
    // last comma is left for the line below, so "a" without a comma still gives one part.
    for (std::size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
        parts.push_back(text.substr(start, comma - start));
    parts.push_back(text.substr(start));
    return parts;
}

// The keys of every --filter into filters; empty when all are known, otherwise the problem.
std::string readFilters(const cli::Arguments& arguments, platform::PlistDictionary& filters)
{
    // Keys add up over repeated options, and a key given twice just sets the same entry again.
    for (const std::string& value : arguments.values("--filter")) {
        for (const std::string& key : splitAtCommas(value)) {
            // The first unknown key ends the reading, and the caller then gives up the run, so a
            // partly filled dictionary is never used.
            if (!isChangeLineFilterKey(key))
                return "unknown filter '" + key + "'; see --help for the filter keys";
            filters[key] = 1;
        }
    }
    return {};
}

// Prints one array for the whole list, so an empty list still gives a valid JSON document.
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
    // JSON is chosen before the empty cases are looked at, so that a program reading the output
    // gets an empty array and not a sentence. After that, a folder without versions is told apart
    // from a search that found nothing.
    if (options.json)
        printJson(shown, out);
    else if (versions.empty())
        out << "No versions in " << platform::escapedForOneLine(options.folder)
            << " (versions are files named like Film.00001.fcp and Film.00001.xml)\n";
    else if (shown.empty())
        out << "No change line contains \"" << *options.search << "\"\n";
    else
        out << versionListText(shown);
}

// Restores a version, or writes a copy of it when copyPath is set. It needs the watched project's
// own path, not just the version folder, so a folder that belongs to no watched project is refused
// here, even with --to, before a log is started.
int restoreVersion(const ProjectOperand& operand, const std::string& given, const Options& options, std::ostream& out,
                   std::ostream& errors)
{
    if (!operand.projectPath)
        return cli::failure(
            kTool, given + ": no watched project keeps its versions here; give the project's file or file name",
            errors);
    FWLog::createNewLog(std::string(kTool.name));
    // The status is held back until the log is finished, then returned unchanged.
    const int status = runRestoreCommand(*operand.projectPath, *options.restore, options.copyPath, out, errors);
    FWLog::finishWriting();
    return status;
}

} // namespace

// Checks the whole command line before it looks up the project, so a usage error starts no log and
// changes nothing. Then the first mode that is set runs and returns; printing the history is what
// remains. Restoring, marking and the prune list make no use of window, records or progress, which
// serve the comparisons.
int runHistoryCommand(const std::vector<std::string>& arguments, WindowBridge& window, VersionRecordSource& records,
                      Progress& progress, std::ostream& out, std::ostream& errors)
{
    const cli::ParsedArguments parsed = cli::parseArguments(arguments, kOptions);
    if (!parsed.arguments)
        return cli::usageError(kTool, parsed.error, errors);
    // Help and version are answered before the option values are checked, so "--help --filter
    // nonsense" still shows the help.
    if (parsed.arguments->wantsHelp())
        return cli::showHelp(kTool, out);
    if (parsed.arguments->wantsVersion())
        return cli::showVersion(kTool, out);
    Options options;
    options.json = parsed.arguments->has("--json");
    // This has to come before readCompare, which copies useCache into its request.
    options.useCache = !parsed.arguments->has("--no-cache");
    if (const std::string problem = readFilters(*parsed.arguments, options.filters); !problem.empty())
        return cli::usageError(kTool, problem, errors);
    options.search = parsed.arguments->value("--search");
    if (options.search && options.search->empty())
        return cli::usageError(kTool, "the search text is empty", errors);
    std::string given;
    // The order of this list matters. A braced list is evaluated from left to right, and each
    // reader tests the options that those before it have set. All five run even if an early one
    // finds a problem, so each must cope with options left unset; the first problem in the list is
    // the one reported.
    for (const std::string& problem : {readRestore(*parsed.arguments, options), readMark(*parsed.arguments, options),
                                       readCompare(*parsed.arguments, options), readPrune(*parsed.arguments, options),
                                       readOperands(*parsed.arguments, options, given)})
        if (!problem.empty())
            return cli::usageError(kTool, problem, errors);
    // The operand may be a file, a file name or a folder; from here on the modes work with the
    // version folder it leads to.
    const ProjectOperandResult found = findProjectOperand(given, SettingsFile());
    if (!found.operand)
        return cli::failure(kTool, found.problem, errors);
    options.folder = found.operand->versionFolder;
    // Restoring gets the whole operand because it needs the project's path; the other modes manage
    // with the folder.
    if (options.restore)
        return restoreVersion(*found.operand, given, options, out, errors);
    if (options.mark)
        return runMarkCommand(options.folder, *options.mark, out, errors);
    if (options.pruneDryRun)
        return runPruneDryRun(options.folder, out);
    if (options.compare)
        return runCompareCommand(options.folder, *options.compare, records, progress, out, errors);

    // Only the history printed below uses this log. restoreVersion and runCompareCommand start
    // their own, which is why it is not started before the modes are chosen.
    FWLog::createNewLog(std::string(kTool.name));
    const std::optional<std::vector<VersionRecord>> versions =
        HistoryVersions(window, records, progress, errors).versions(options.folder, options.useCache);
    // Marks are put on a copy. The search below runs over that copy, which is how --search finds
    // the text of notes, while the pictures are made from the unmarked list.
    const std::optional<std::vector<VersionRecord>> marked =
        versions ? std::optional(VersionMarks::withMarks(*versions, options.folder)) : std::nullopt;
    FWLog::finishWriting();
    // A cancelled run counts as interrupted only if it gave no list; a list that was completed all
    // the same is printed.
    if (!marked && progress.progressCancelled()) {
        cli::failure(kTool, "interrupted; the cache was left as it was", errors);
        return kExitInterrupted;
    }
    // No message is added here; HistoryVersions was handed the error stream above.
    if (!marked)
        return cli::kExitFailure;
    // No value means that no search was asked for, while an empty list means that nothing
    // contained the text. shownVersions gets the two as different cases, so they must not be
    // merged.
    const std::optional<std::vector<VersionRecord>> searched =
        options.search ? versionSearchArray(*marked, *options.search) : std::nullopt;
    // The full list is passed next to the shown one, so that print can tell an empty folder from
    // an empty search result.
    print(*marked, shownVersions(*marked, searched, ChangeLineFilter::fromSettings(options.filters)), options, out);
    // Pictures come after the text and are made from all versions, whatever --search and --filter
    // left out of the list. If writing them fails, the printed history stands but the status is a
    // failure.
    if (const std::optional<std::string> pictures = parsed.arguments->value("--picture"))
        return writeHistoryPictures(*versions, fullPath(*pictures), progress, errors) ? cli::kExitSuccess
                                                                                      : cli::kExitFailure;
    return cli::kExitSuccess;
}

} // namespace reelkeep
