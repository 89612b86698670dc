/*
 * Declares the bridge that reaches Final Cut Pro through Apple events; it has no data members, so
 * instances are interchangeable.
 */
#pragma once

#include "foundation/FinalCutProBridge.h"

namespace reelkeep {

// Final Cut Pro reached by Apple events, as FWAppleEvents sends them.
class AppleEventsBridge final : public FinalCutProBridge {
public:
    int finalCutProMajorVersion() override;
    bool isRunning() override;
    // None when the editor is not running; an empty list when it runs but names no projects.
    std::optional<std::vector<std::string>> listOfOpenFCPProjects() override;
    bool saveProject(const std::string& projectPath) override;
    // None means the state could not be found out, which callers must keep apart from false.
    std::optional<bool> projectHasUnsavedChanges(const std::string& projectPath) override;
    void closeProject(const std::string& projectPath, bool saveChanges) override;
    void openProject(const std::string& projectPath) override;
    std::optional<Data> getProjectXMLData(const std::string& projectPath, bool launchFCP) override;
    std::optional<Data> getItemXMLData(const std::string& itemUUID, const std::string& projectPath,
                                       bool launchFCP) override;
};

} // namespace reelkeep
