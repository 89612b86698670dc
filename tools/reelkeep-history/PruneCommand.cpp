/*
 * Asks BackupManager which files of the folder it would remove at the present time and prints
 * their paths. The remover is passed only because the manager takes one; this function requests
 * the list and no removal.
 */
#include "PruneCommand.h"

#include "foundation/Clock.h"
#include "foundation/Settings.h"
#include "platform/files/PathNames.h"
#include "platform/text/Format.h"
#include "retention/BackupManager.h"
#include "retention/BackupRemover.h"

#include <ostream>

namespace reelkeep {

int runPruneDryRun(const std::string& versionFolder, std::ostream& out)
{
    SettingsFile settings;
    BackupRemover remover;
    SystemClock clock;
    const std::string name = platform::lastPathComponent(versionFolder);
    // None means that management is off, an empty list that no file is due; the loop below prints
    // nothing in either case.
    const std::optional<std::vector<std::string>> removals =
        BackupManager(settings, remover, clock).removalsForFolder(versionFolder);
    if (!removals)
        out << platform::stringWithFormat("Backup management is off: nothing is removed from %@.", name) << '\n';
    else if (removals->empty())
        out << platform::stringWithFormat("Nothing would be removed from %@ now.", name) << '\n';
    for (const std::string& path : removals.value_or(std::vector<std::string>{}))
        out << path << '\n';
    return 0;
}

} // namespace reelkeep
