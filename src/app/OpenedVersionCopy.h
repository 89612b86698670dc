#pragma once

#include "platform/codes/Failure.h"

#include <optional>
#include <string>

namespace reelkeep {

// A version opened in the editor is a copy of the stored file in the folder of opened versions,
// named after the project and the version ("Garage (version 7).fcp"), so that a save in the editor
// never reaches the stored version. A copy still as stored is opened again; one changed since is
// kept and the new copy takes a free name ("Garage (version 7) 2.fcp").
class OpenedVersionCopy {
public:
    // "~/Library/Application Support/Fernwick/Reelkeep/Opened Versions".
    static std::optional<std::string> openedVersionsFolder();
    // "Garage (version 7).fcp" for ".../Garage.fcp/Garage.00007.xml".
    static std::string copyName(const std::string& storedFile, int attempt = 1);
    // The writable copy to open.
    static platform::Result<std::string> copyForOpening(const std::string& storedFile);
};

} // namespace reelkeep
