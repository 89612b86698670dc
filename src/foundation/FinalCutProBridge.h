#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace reelkeep {

// What the backup and watch code ask of Final Cut Pro. The Apple-event exchange implements it; the
// controller hands that one to the subsystems, and tests may hand a stand-in. Every call blocks its
// thread until Final Cut Pro answers or its time-out passes.
class FinalCutProBridge {
public:
    using Data = std::vector<std::uint8_t>;

    virtual ~FinalCutProBridge() = default;

    // 0 when Final Cut Pro is not installed.
    virtual int finalCutProMajorVersion() = 0;
    virtual bool isRunning() = 0;
    // POSIX paths of the projects open in Final Cut Pro; none when it is not running.
    virtual std::optional<std::vector<std::string>> listOfOpenFCPProjects() = 0;
    // YES when the save request was delivered and answered.
    virtual bool saveProject(const std::string& projectPath) = 0;
    // Whether the open project has edits not saved yet; none when it is not open or the editor
    // does not say.
    virtual std::optional<bool> projectHasUnsavedChanges(const std::string& projectPath) = 0;
    virtual void closeProject(const std::string& projectPath, bool saveChanges) = 0;
    virtual void openProject(const std::string& projectPath) = 0;
    // The XMEML of the whole project, or of one item (a sequence) of it by UUID.
    virtual std::optional<Data> getProjectXMLData(const std::string& projectPath, bool launchFCP) = 0;
    virtual std::optional<Data> getItemXMLData(const std::string& itemUUID, const std::string& projectPath,
                                               bool launchFCP) = 0;
};

} // namespace reelkeep
