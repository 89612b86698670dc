/*
 * Prints the change lines between two versions of one folder, picked by number. Both numbers are
 * first resolved to stored XML files, and only when both exist is a log started and the comparison
 * run. The lines are printed after the log is finished, so an interrupted or failed run prints
 * none.
 */
#include "CompareCommand.h"

#include "foundation/Progress.h"
#include "history/PairComparison.h"
#include "platform/files/PathNames.h"
#include "platform/text/Format.h"
#include "support/FWLog.h"

#include <ostream>

namespace reelkeep {
namespace {

constexpr int kExitInterrupted = 130;

// Returns 1 so that callers can report and return in one statement; the interrupted case drops
// that value for its own status.
int fail(const std::string& message, std::ostream& errors)
{
    errors << "reelkeep-history: " << message << '\n';
    return 1;
}

} // namespace

int runCompareCommand(const std::string& versionFolder, const CompareRequest& request, VersionRecordSource& records,
                      Progress& progress, std::ostream& out, std::ostream& errors)
{
    const std::string name = platform::lastPathComponent(versionFolder);
    const std::optional<std::string> older = PairComparison::versionXmlFile(versionFolder, request.older);
    const std::optional<std::string> newer = PairComparison::versionXmlFile(versionFolder, request.newer);
    // The older version is looked at first, so it alone is named when neither has XML.
    for (const auto& [file, number] : {std::pair(older, request.older), std::pair(newer, request.newer)})
        if (!file)
            return fail(platform::stringWithFormat("Version %i of %@ has no XML stored to compare.", number, name),
                        errors);
    FWLog::createNewLog("reelkeep-history");
    const std::optional<std::vector<std::string>> lines =
        PairComparison::compare(versionFolder, *older, *newer, records, progress, request.useCache);
    FWLog::finishWriting();
    // An interrupt counts only if no lines came back; lines that were finished in spite of it are
    // printed as usual.
    if (!lines && progress.progressCancelled()) {
        fail("interrupted; the cache was left as it was", errors);
        return kExitInterrupted;
    }
    if (!lines)
        return fail(platform::stringWithFormat("Unable to compare version %i of %@ with version %i; the log has the "
                                               "details",
                                               request.newer, name, request.older),
                    errors);
    // An empty list is a success: nothing is printed and the status is 0.
    for (const std::string& line : *lines)
        out << line << '\n';
    return 0;
}

} // namespace reelkeep
