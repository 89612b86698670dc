/*
 * Compares two files named on the command line and prints what changed. The arguments are checked
 * first, then both files are probed by opening them, and only after that is a log started and the
 * comparison run. Observers collect failures and match explanations while it runs; they are
 * printed once the log is finished, so the output comes in a fixed order: changes, explanation,
 * picture errors. The picture comes last and from a second comparison, so a run can print all its
 * lines and still end with a failure status.
 */
#include "DiffCommand.h"

#include "CommandLine.h"
#include "MatchExplanation.h"
#include "foundation/Progress.h"
#include "changes/changelist/LastDocumentMemo.h"
#include "changes/changelist/PairChangelist.h"
#include "changes/picture/PictureOfFiles.h"
#include "changes/picture/PictureSvg.h"
#include "platform/files/AtomicFile.h"
#include "platform/text/Format.h"
#include "platform/files/PathNames.h"
#include "platform/plist/PlistJson.h"
#include "platform/xml/XmlEntityLimit.h"
#include "support/FWLog.h"
#include "support/LoggingWindowBridge.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <optional>
#include <ostream>
#include <unistd.h>

namespace reelkeep {
namespace {

namespace fs = std::filesystem;

constexpr cli::ToolText kTool{
    "reelkeep-diff",
    "usage: reelkeep-diff [--json] [--walk aligned|designed] [--explain] [--picture OUT.svg] OLD NEW\n",
    "\n"
    "Prints what changed from OLD to NEW, two versions of a Final Cut Pro project, one change line per\n"
    "line. OLD and NEW are XMEML exports (.xml) or project files (.fcp); a project file can only be\n"
    "told apart from OLD as a whole.\n"
    "\n"
    "Options:\n"
    "  --json      print NEW's whole version record as JSON (the form reelkeep-history --json prints)\n"
    "  --walk WALK the comparison: aligned (the default) pairs the items of both versions by id, UUID\n"
    "              or content; designed walks both documents side by side in document order\n"
    "  --explain   after the lines, tell what each item was matched on (on standard error with --json)\n"
    "  --picture OUT.svg\n"
    "              also write the picture of the changes to OUT.svg: each changed sequence's tracks\n"
    "              with their clips, coloured by what happened to them (XML exports, aligned walk)\n"
    "  --help      show this help and exit\n"
    "  --version   show the version and exit\n"
    "\n"
    "Exit status:\n"
    "  0  the changes were printed\n"
    "  1  a file could not be read or compared; the reason is on standard error\n"
    "  2  the command line was wrong\n"
    "\n"
    "Each run writes its log to ~/Library/Logs/Fernwick/reelkeep-diff.1.log (five logs rotate).\n"};

// An entry with a second text takes a value, which is read with value(); the others are plain
// switches, read with has(). --help and --version are not listed, as the parsed arguments answer
// for them through methods of their own.
constexpr cli::Option kOptions[] = {{"--json"}, {"--walk", "WALK"}, {"--explain"}, {"--picture", "OUT.svg"}};
constexpr double kPictureWidth = 1200;

// The defaults are what a run without options uses. The help text names aligned as the default
// walk, so the two must be changed together.
struct DiffArguments {
    bool json = false;
    ComparisonMethod walk = ComparisonMethod::Aligned;
    bool explain = false;
    std::optional<std::string> picture;
    // Full paths: the record names the file by its full path.
    std::string oldFile;
    std::string newFile;
    // As given, for messages.
    std::string oldName;
    std::string newName;
};

// Why a file given on the command line cannot be compared, in words; none when it can be read.
std::optional<std::string> unreadableBecause(const std::string& file)
{
    // With an error_code, is_directory returns false instead of throwing when the file is missing;
    // the open below then supplies the reason.
    std::error_code error;
    if (fs::is_directory(file, error))
        return "is a folder, not a version file";
    // Opening the file is the test itself, so errno holds the reason the system would give the
    // comparison too. A folder has to be sorted out before this, because a folder can be opened
    // read-only without an error.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::strerror(errno);
    ::close(fd);
    return std::nullopt;
}

// The trees of the comparison are left to the end of the process, which frees them at once: taking
// two large trees apart costs as much as a fifth of the comparison.
void keepUntilExit(LastDocumentMemo::Entry entry)
{
    // The vector is allocated and never deleted. A plain static vector would be destroyed at exit
    // and would take the trees apart there, which is the very cost being avoided.
    static auto* const kept = new std::vector<LastDocumentMemo::Entry>;
    kept->push_back(std::move(entry));
}

std::string parseFailureReason(platform::XmlParseFailure kind)
{
    // Malformed leaves the switch for the general sentence at the end. describedFailure also
    // passes Malformed when a failure carries no parse kind, so that sentence is the fallback for
    // those as well.
    switch (kind) {
    case platform::XmlParseFailure::EntitiesTooLarge:
        return " (its entities expand beyond " + std::to_string(platform::kMaxEntityExpansionBytes) + " bytes)";
    case platform::XmlParseFailure::OutOfMemory:
        return " (there was not enough memory to read it)";
    case platform::XmlParseFailure::Malformed:
        break;
    }
    return " (it is not well-formed XML)";
}

// A failure whose sentence names its file already stands as it is; the others are named by the file
// as it was given, and explained.
std::string describedFailure(const ChangelistFailure& logged, const DiffArguments& files)
{
    const platform::Failure& failure = logged.failure;
    if (failure.text().find(failure.path) != std::string::npos)
        return failure.text();
    // failure.path is compared with the full path, while the message uses the name as the user
    // typed it. A path that is not OLD's is reported under NEW's name.
    const std::string& name = failure.path == files.oldFile ? files.oldName : files.newName;
    // The case is chosen by the exact wording of what, so this text must stay equal to the one the
    // comparison reports. Every other failure that gets here is explained as a parse failure.
    if (failure.what == "Unable to create change list")
        return name + ": " + failure.text() + " (the comparison failed; the log has the details)";
    return name + ": " + failure.text() +
           parseFailureReason(logged.parseFailure.value_or(platform::XmlParseFailure::Malformed));
}

// A project file outside the version naming carries no number to fill its line with.
void nameUnnumberedProjectFile(VersionRecord& record, const std::string& file)
{
    // The line is replaced only if the record has no version and this is its sole line, word for
    // word. The expected text is built with the same format call, so a change to the original
    // wording has to be made here too.
    if (!record.version.empty() || record.changelist.size() != 1 ||
        record.changelist.front() != platform::stringWithFormat("XML copy %@ not generated", std::string()))
        return;
    // For /Films/Cut.fcp the line becomes "XML copy of Cut.fcp not generated".
    record.changelist.front() =
        platform::stringWithFormat("XML copy of %@ not generated", platform::lastPathComponent(file));
}

void printChangelist(const VersionRecord& record, std::ostream& out)
{
    for (const std::string& line : record.changelist)
        out << line << '\n';
}

// The picture is drawn from a comparison of its own, so that the printed lines stay as they were.
int writePicture(const DiffArguments& files, std::ostream& errors)
{
    // NEW is passed before OLD here, as in the call to changelistForFile; swapping them would turn
    // additions into removals.
    QuietProgress progress;
    const PictureResult result = changePictureForFiles(files.newFile, files.oldFile, progress);
    if (!result.picture)
        return cli::failure(kTool, "no picture: " + result.error, errors);
    const std::string picture = pictureSvg(*result.picture, kPictureWidth);
    // The file is written only when the whole SVG text is ready, so a comparison that yields no
    // picture leaves an existing file at that path alone.
    if (platform::Outcome written = platform::writeFileAtomically(*files.picture, picture); !written)
        return cli::failure(kTool, *files.picture + ": " + written.failure().text(), errors);
    return cli::kExitSuccess;
}

// Runs the comparison and prints its results. Both paths must have been checked and made full by
// the caller. The exit status reports the last step reached: with a picture asked for, a failure
// there decides it although the change lines are already out.
int compare(const DiffArguments& files, std::ostream& out, std::ostream& errors)
{
    FWLog::createNewLog(std::string(kTool.name));
    LoggingWindowBridge window;
    LastDocumentMemo memo;
    PairChangelist changelists(window, memo);
    QuietProgress progress;
    std::vector<ChangelistFailure> failures;
    // The observers set here hold references to locals of this function, so they must not be
    // called after it returns.
    changelists.setFailureObserver([&failures](const ChangelistFailure& failure) { failures.push_back(failure); });
    changelists.comparison().setMethod(files.walk);
    std::vector<std::string> explanation;
    // One ClipNames serves all matches of the run; matchExplanation asks it whether a clip's name
    // is shared and the clip's place must be told.
    ClipNames explainedNames;
    if (files.explain) {
        explanation.push_back("walk: " + std::string(comparisonMethodName(files.walk)));
        // The observer is set only with --explain, so other runs spend no time on wording matches.
        changelists.comparison().setMatchObserver(
            [&](const ItemMatch& match) { explanation.push_back(matchExplanation(match, explainedNames)); });
    }

    // This has to be set before the comparison starts, since documents may be disposed of while it
    // runs.
    changelists.setDocumentDisposal(keepUntilExit);
    std::optional<VersionRecord> record = changelists.changelistForFile(files.newFile, files.oldFile, progress);
    // The memo's entry for NEW goes to the same store, which holds it beyond the end of memo's
    // scope.
    if (std::optional<LastDocumentMemo::Entry> newer = memo.entryForPath(files.newFile))
        keepUntilExit(std::move(*newer));
    FWLog::finishWriting();
    if (!record) {
        // A missing record with no failure reported means that the file was of neither kind.
        // Otherwise each failure gets its own line, and the status is the same however many there
        // are.
        if (failures.empty())
            return cli::failure(kTool, files.newName + ": neither an XML export nor a project file", errors);
        for (const ChangelistFailure& failure : failures)
            cli::failure(kTool, describedFailure(failure, files), errors);
        return cli::kExitFailure;
    }
    // This comes before the choice of output, so that JSON and plain lines show the same wording.
    nameUnnumberedProjectFile(*record, files.newFile);
    if (files.json)
        out << platform::jsonFromPlist(record->toPlist()) << '\n';
    else
        printChangelist(*record, out);
    // Beside JSON the explanation goes to standard error, so that the output stays one document.
    std::ostream& explained = files.json ? errors : out;
    // Without --explain the list is empty and nothing is printed.
    for (const std::string& line : explanation)
        explained << line << '\n';
    // This is checked only now, so that a project file's change line is still printed before the
    // picture is refused.
    if (files.picture && !record->isXML())
        return cli::failure(kTool, "no picture: " + files.newName + " is a project file, not an XML export", errors);
    return files.picture ? writePicture(files, errors) : cli::kExitSuccess;
}

} // namespace

// Reads the command line into DiffArguments and hands it to compare. Usage errors are found before
// any file is touched, and --help and --version are answered before the operands are counted, so
// they need no files.
int runDiffCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& errors)
{
    const cli::ParsedArguments parsed = cli::parseArguments(arguments, kOptions);
    if (!parsed.arguments)
        return cli::usageError(kTool, parsed.error, errors);
    if (parsed.arguments->wantsHelp())
        return cli::showHelp(kTool, out);
    if (parsed.arguments->wantsVersion())
        return cli::showVersion(kTool, out);
    const std::vector<std::string>& operands = parsed.arguments->operands;
    if (operands.size() != 2)
        return cli::usageError(kTool, operands.size() < 2 ? "two files are needed, OLD and NEW" : "too many files",
                               errors);

    DiffArguments files;
    files.json = parsed.arguments->has("--json");
    files.explain = parsed.arguments->has("--explain");
    // Without --walk the default stays. An unknown name is refused here rather than replaced by
    // the default.
    if (const std::optional<std::string> walk = parsed.arguments->value("--walk")) {
        const std::optional<ComparisonMethod> method = comparisonMethodNamed(*walk);
        if (!method)
            return cli::usageError(kTool, "--walk takes aligned or designed, not '" + *walk + "'", errors);
        files.walk = *method;
    }
    files.picture = parsed.arguments->value("--picture");
    // Only the designed walk is refused; "--walk aligned" written out goes well with --picture.
    if (files.picture && files.walk != ComparisonMethod::Aligned)
        return cli::usageError(kTool, "--picture is drawn from the aligned walk, not from --walk designed", errors);
    // The error_code form keeps absolute from throwing. Its error is not looked at, because the
    // loop below tests the files by the names as given.
    std::error_code ignored;
    files.oldName = operands[0];
    files.newName = operands[1];
    files.oldFile = fs::absolute(files.oldName, ignored).string();
    files.newFile = fs::absolute(files.newName, ignored).string();
    // OLD is tested first and the first problem ends the run, so only OLD is named when neither
    // file can be read.
    for (const std::string& file : {files.oldName, files.newName}) {
        if (const std::optional<std::string> problem = unreadableBecause(file))
            return cli::failure(kTool, file + ": " + *problem, errors);
    }
    return compare(files, out, errors);
}

} // namespace reelkeep
