/*
 * Implements the bridge interface by forwarding each call to the static functions of FWAppleEvents
 * or FinalCutProApplication. It keeps no state, so results, including empty optionals, pass
 * through unchanged.
 */
#include "fcp/AppleEventsBridge.h"

#include "fcp/FWAppleEvents.h"
#include "fcp/FinalCutProApplication.h"
#include "platform/desktop/Workspace.h"

namespace reelkeep {

int AppleEventsBridge::finalCutProMajorVersion() { return FWAppleEvents::finalCutProMajorVersion(); }

bool AppleEventsBridge::isRunning() { return FinalCutProApplication::isRunning(); }

std::optional<std::vector<std::string>> AppleEventsBridge::listOfOpenFCPProjects()
{
    return FWAppleEvents::listOfOpenFCPProjects();
}

bool AppleEventsBridge::saveProject(const std::string& projectPath) { return FWAppleEvents::saveProject(projectPath); }

std::optional<bool> AppleEventsBridge::projectHasUnsavedChanges(const std::string& projectPath)
{
    return FWAppleEvents::projectHasUnsavedChanges(projectPath);
}

void AppleEventsBridge::closeProject(const std::string& projectPath, bool saveChanges)
{
    FWAppleEvents::closeProject(projectPath, saveChanges);
}

// Opening goes through the application launcher instead of an Apple event, so it does not need
// Final Cut Pro to be running first.
void AppleEventsBridge::openProject(const std::string& projectPath)
{
    FinalCutProApplication::open(projectPath, platform::Workspace::LaunchDefault);
}

std::optional<FinalCutProBridge::Data> AppleEventsBridge::getProjectXMLData(const std::string& projectPath,
                                                                            bool launchFCP)
{
    // The closeProject argument of FWAppleEvents is not part of the bridge interface, so its
    // declared default applies here and in getItemXMLData.
    return FWAppleEvents::getProjectXMLData(projectPath, launchFCP);
}

std::optional<FinalCutProBridge::Data> AppleEventsBridge::getItemXMLData(const std::string& itemUUID,
                                                                         const std::string& projectPath, bool launchFCP)
{
    return FWAppleEvents::getItemXMLData(itemUUID, projectPath, launchFCP);
}

} // namespace reelkeep
