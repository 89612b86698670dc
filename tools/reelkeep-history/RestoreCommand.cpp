/*
 * Runs one restore or copy through VersionRestore, with the store and the bridge that it shares,
 * and prints the outcome. Problems arrive as text, which goes to the error stream with status 1.
 */
#include "RestoreCommand.h"

#include "app/VersionRestore.h"
#include "backup/VersionStore.h"
#include "fcp/AppleEventsBridge.h"
#include "foundation/Settings.h"
#include "platform/files/PathNames.h"
#include "platform/text/Format.h"

#include <ostream>

namespace reelkeep {

int runRestoreCommand(const std::string& projectPath, int number, const std::optional<std::string>& copyPath,
                      std::ostream& out, std::ostream& errors)
{
    SettingsFile settings;
    AppleEventsBridge finalCutPro;
    VersionStore store(settings, finalCutPro, nullptr);
    VersionRestore restore(settings, store, finalCutPro);
    const std::string name = platform::lastPathComponent(projectPath);
    // Both branches return, so that a request for a copy never reaches restoreVersion below.
    if (copyPath) {
        if (const auto problem = restore.saveCopyOfVersion(projectPath, number, *copyPath)) {
            errors << "reelkeep-history: " << *problem << '\n';
            return 1;
        }
        out << platform::stringWithFormat("Saved version %i of %@ as %@\n", number, name, *copyPath);
        return 0;
    }
    const VersionRestore::Outcome outcome = restore.restoreVersion(projectPath, number);
    if (outcome.problem) {
        errors << "reelkeep-history: " << *outcome.problem << '\n';
        return 1;
    }
    out << platform::stringWithFormat("Restored version %i of %@ as version %i\n", number, name,
                                      outcome.restoredNumber);
    // The undo hint needs the number under which the previous state was stored; zero or less gives
    // none to name, and the hint is left out.
    if (outcome.storedNumber > 0)
        out << platform::stringWithFormat("The project as it was is version %i: restore that one to undo.\n",
                                          outcome.storedNumber);
    return 0;
}

} // namespace reelkeep
