#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace reelkeep {

// The folders the privileged helper may change for the user it acts for: the job folders, the
// storage folder and its Trash, and the Applications folders the program is installed into.
struct PrivilegedPlaces {
    std::vector<std::string> folders;
    uid_t caller = 0;

    // Those of the user whose home it is and of the machine, whose folders lie under machineRoot
    // ("/" but in tests).
    static PrivilegedPlaces forUser(const std::string& home, uid_t caller, const std::string& machineRoot = "/");
};

// Why the command is refused, from its words alone: it is not one of the program's own uses of the
// system tools, argument for argument, on plain absolute paths inside the places (a source that is
// only read may lie anywhere), or it removes, moves away or changes a protected folder. None when
// it may go on to be carried out.
std::optional<std::string> refusalOfPrivilegedOperation(const std::vector<std::string>& command,
                                                        const PrivilegedPlaces& places);

struct PrivilegedOutcome {
    std::optional<std::string> refusal; // set when nothing was done
    int error = 0;                      // the system error number of a failure once carried out
};

// Checks the command again on the paths as they are opened, step by step and without following a
// link, and carries it out relative to the folders so opened: a link as the last step is refused
// (but removed when removal is asked), a source that is moved away must lie in the places or in a
// folder of the caller's, and a source that is copied must be the caller's or readable by everyone.
PrivilegedOutcome carryOutPrivilegedOperation(const std::vector<std::string>& command, const PrivilegedPlaces& places);

} // namespace reelkeep
