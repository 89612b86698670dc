#include "DiffCommand.h"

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
    std::string oldFile;
    std::string newFile;
};

std::optional<DiffArguments> parseArguments(const std::vector<std::string>& arguments)
{
    DiffArguments parsed;
    std::vector<std::string> files;
    for (const std::string& argument : arguments) {
        if (argument == "--json")
            parsed.json = true;
        else if (argument.starts_with("-") && argument != "-")
            return std::nullopt;
        else
            files.push_back(argument);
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
        errors << "usage: reelkeep-diff [--json] OLD NEW\n";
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
    return 0;
}

} // namespace reelkeep
