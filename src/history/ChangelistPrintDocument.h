#pragma once

#include "foundation/VersionRecord.h"
#include "platform/plist/PlistValue.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reelkeep {

// Where the printed changelist finds the icon beside each change line: the icon's file name for a
// line (none: no icon), looked up in the program's resources folder.
struct PrintIcons {
    std::function<std::optional<std::string>(std::string_view line)> fileNameForLine;
    std::string resourcesFolder;
    // The picture printed above a version's lines: its image's address and size in CSS pixels; none
    // prints the lines alone.
    struct Picture {
        std::string source;
        int width = 0, height = 0;
    };
    std::function<std::optional<Picture>(const VersionRecord& record)> pictureForVersion;
};

// The chosen project's name for printing: the setting "lastProject" (its version folder) without
// folder and extension, "Interview.fcp" giving "Interview"; none when no project is chosen.
std::optional<std::string> printedProjectName(const platform::PlistDictionary& settings);
// "<name> Changelist", or "Untitled Changelist" without a project.
std::string printJobTitle(const std::optional<std::string>& projectName);

// The whole change history as the HTML that is printed: a heading for the project, then every
// version as given (all of them, newest first: neither search nor filters apply) with its date and
// a table of its change lines and their icons. fullDocument adds the document type, the style
// sheet and the html and body elements around it; without it the body's content alone. Text from
// the project always prints as text: "&", "<" and ">" become character references.
std::string generateHTMLForPrinting(const std::optional<std::string>& projectName,
                                    const std::vector<VersionRecord>& versions, const PrintIcons& icons,
                                    bool fullDocument = true);

} // namespace reelkeep
