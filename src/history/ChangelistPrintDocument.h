#pragma once

#include "foundation/VersionRecord.h"
#include "platform/plist/PlistValue.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reelkeep {

// What the window lends the printed changelist, so that the page shows what the window shows.
struct PrintSources {
    // An image of the page: its address among the page's resources and its size in CSS pixels.
    struct Image {
        std::string source;
        int width = 0, height = 0;
    };
    // The icon beside a change line; none leaves the line's first cell empty.
    std::function<std::optional<Image>(std::string_view line)> iconForLine;
    // The picture printed above a version's lines; none prints the lines alone.
    std::function<std::optional<Image>(const VersionRecord& record)> pictureForVersion;
    // A version's date as the window words it; without it, the platform's date description.
    std::function<std::string(platform::PlistDate date)> dateText;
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
                                    const std::vector<VersionRecord>& versions, const PrintSources& sources,
                                    bool fullDocument = true);

} // namespace reelkeep
