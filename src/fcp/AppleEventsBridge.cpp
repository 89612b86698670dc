/*
 * Implements FinalCutProBridge by handing each call to the static function of the same name in
 * FWAppleEvents; it keeps no state, and results and failures pass through unchanged.
 */
#include "fcp/AppleEventsBridge.h"

#include "fcp/FWAppleEvents.h"

namespace reelkeep {

int AppleEventsBridge::finalCutProMajorVersion() { return FWAppleEvents::finalCutProMajorVersion(); }

std::optional<std::vector<std::string>> AppleEventsBridge::listOfOpenFCPProjects()
{
    return FWAppleEvents::listOfOpenFCPProjects();
}

bool AppleEventsBridge::saveProject(const std::string& projectPath) { return FWAppleEvents::saveProject(projectPath); }

std::optional<FinalCutProBridge::Data> AppleEventsBridge::getProjectXMLData(const std::string& projectPath,
                                                                            bool launchFCP)
{
    // closeProject is left out, so the default declared in FWAppleEvents decides whether a project
    // opened for the export is closed again.
    return FWAppleEvents::getProjectXMLData(projectPath, launchFCP);
}

std::optional<FinalCutProBridge::Data> AppleEventsBridge::getItemXMLData(const std::string& itemUUID,
                                                                         const std::string& projectPath, bool launchFCP)
{
    return FWAppleEvents::getItemXMLData(itemUUID, projectPath, launchFCP);
}

} // namespace reelkeep
