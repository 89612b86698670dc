#pragma once

#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace reelkeep {

// The sequence elements of a project's XML, with the document that holds them.
struct ProjectSequences {
    platform::XmlDocument document;
    std::vector<platform::XmlNode> elements;
};

// The only place that talks to Final Cut Pro: its version, whether it runs and which projects it
// has open, opening, saving and closing projects, and fetching XMEML from it. Every exchange is an
// Apple event sent synchronously: a call blocks its thread until Final Cut Pro answers or the
// time-out passes. No state; any thread may call. Problems go to the system console.
//
// A project path of "" stands for no path.
class FWAppleEvents {
public:
    using Data = std::vector<std::uint8_t>;

    static std::optional<std::string> finalCutProVersionString();
    static int finalCutProMajorVersion();
    static int maximumXMEMLVersion();

    // POSIX paths of the projects open in Final Cut Pro; none when it is not running.
    static std::optional<std::vector<std::string>> listOfOpenFCPProjects();
    // YES when the save request was delivered and answered.
    static bool saveProject(const std::string& projectPath);
    static void closeProject(const std::string& projectPath, bool saveChanges);
    // From the open-projects list: none when the project is not open or its record has no flag.
    static std::optional<bool> projectHasUnsavedChanges(const std::string& projectPath);

    static std::optional<Data> getProjectXMLData(const std::string& projectPath, bool launchFCP = false,
                                                 bool closeProject = false);
    static std::optional<Data> getItemXMLData(const std::string& itemUUID, const std::string& projectPath,
                                              bool launchFCP = false, bool closeProject = false);
    static std::optional<Data> getTOCData(const std::string& projectPath, bool launchFCP);
    // The same as text; none also when the bytes are not UTF-8.
    static std::optional<std::string> getProjectXML(const std::string& projectPath, bool launchFCP = false,
                                                    bool closeProject = false);
    static std::optional<std::string> getItemXML(const std::string& itemUUID, const std::string& projectPath,
                                                 bool launchFCP = false, bool closeProject = false);
    static std::optional<std::string> getTOC(const std::string& projectPath, bool launchFCP = false);

    // The elements of "//sequence/name/.." in the project's table of contents (Final Cut Pro 7 and
    // later) or whole XML; none when there is no data or it does not parse.
    static std::optional<ProjectSequences> sequencesInProject(const std::string& projectPath);
    static void openItem(const std::string& itemUUID, const std::string& projectPath, bool launchFCP);
    // Imports XML text into the project; YES when the request was delivered and answered.
    static bool sendXMLToFCP(const std::string& xml, const std::string& projectPath);

    static std::string escapeCharactersInXMLString(const std::string& text);
    // The data without one trailing zero byte.
    static Data formatData(const Data& data);
    static std::string generateUUID();
};

} // namespace reelkeep
