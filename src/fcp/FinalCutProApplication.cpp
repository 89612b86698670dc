#include "fcp/FinalCutProApplication.h"

#include "fcp/FinalCutProCodes.h"

#include "platform/desktop/Workspace.h"

namespace reelkeep {

bool FinalCutProApplication::isRunning() { return platform::Workspace::isApplicationRunning(fcp::kBundleIdentifier); }

void FinalCutProApplication::open(const std::string& projectPath, std::uint32_t launchOptions)
{
    if (projectPath.empty())
        platform::Workspace::launchApplication(fcp::kBundleIdentifier, launchOptions);
    else
        platform::Workspace::openFiles({projectPath}, fcp::kBundleIdentifier, launchOptions);
}

} // namespace reelkeep
