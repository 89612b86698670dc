#include "DiffCommand.h"

#include "MatchExplanation.h"

#include "platform/PlistJson.h"
#include "foundation/ControllerState.h"
#include "foundation/Progress.h"
#include "support/LoggingWindowBridge.h"
#include "changes/LastDocumentMemo.h"
#include "changes/PairChangelist.h"
#include "support/FWLog.h"

#include <filesystem>
#include <optional>
#include <ostream>

namespace reelkeep {
namespace {

struct DiffArguments {
    bool json = false;
    ComparisonMethod walk = ComparisonMethod::Aligned;
    bool explain = false;
    std::string oldFile;
    std::string newFile;
};

std::optional<DiffArguments> parseArguments(const std::vector<std::string>& arguments)
{
    DiffArguments parsed;
    std::vector<std::string> files;
    for (auto argument = arguments.begin(); argument != arguments.end(); ++argument) {
        if (*argument == "--json") {
            parsed.json = true;
        } else if (*argument == "--explain") {
            parsed.explain = true;
        } else if (*argument == "--walk") {
            const std::optional<ComparisonMethod> walk =
                std::next(argument) != arguments.end() ? comparisonMethodNamed(*++argument) : std::nullopt;
            if (!walk)
                return std::nullopt;
            parsed.walk = *walk;
        } else if (argument->starts_with("-") && *argument != "-") {
            return std::nullopt;
        } else {
            files.push_back(*argument);
        }
    }
    if (files.size() != 2)
        return std::nullopt;
    // The record names the file by its full path.
    std::error_code ignored;
    parsed.oldFile = std::filesystem::absolute(files[0], ignored).string();
    parsed.newFile = std::filesystem::absolute(files[1], ignored).string();
    return parsed;
}

void printChangelist(const VersionRecord& record, std::ostream& out)
{
    for (const std::string& line : record.changelist)
        out << line << '\n';
}

} // namespace

int runDiffCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& errors)
{
    const std::optional<DiffArguments> parsed = parseArguments(arguments);
    if (!parsed) {
        errors << "usage: reelkeep-diff [--json] [--walk aligned|designed] [--explain] OLD NEW\n";
        return 2;
    }
    FWLog::createNewLog(std::string("reelkeep-diff"));
    ControllerState state;
    LoggingWindowBridge window;
    LastDocumentMemo memo;
    PairChangelist changelists(state, window, memo);
    QuietProgress progress;
    std::vector<std::string> failures;
    changelists.setFailureObserver([&failures](const std::string& message) { failures.push_back(message); });
    changelists.comparison().setMethod(parsed->walk);
    std::vector<std::string> explanation;
    if (parsed->explain) {
        explanation.push_back(std::string("walk: ") + std::string(comparisonMethodName(parsed->walk)));
        changelists.comparison().setMatchObserver(
            [&explanation](const ItemMatch& match) { explanation.push_back(matchExplanation(match)); });
    }

    const std::optional<VersionRecord> record =
        changelists.changelistForFile(parsed->newFile, parsed->oldFile, progress);
    FWLog::finishWriting();
    if (!record) {
        if (failures.empty())
            errors << "reelkeep-diff: " << parsed->newFile << " is neither an XML export nor a project file\n";
        for (const std::string& failure : failures)
            errors << failure << '\n';
        return 1;
    }
    if (parsed->json)
        out << platform::jsonFromPlist(record->toPlist()) << '\n';
    else
        printChangelist(*record, out);
    // Beside JSON the explanation goes to standard error, so that the output stays one document.
    std::ostream& explained = parsed->json ? errors : out;
    for (const std::string& line : explanation)
        explained << line << '\n';
    return 0;
}

} // namespace reelkeep
