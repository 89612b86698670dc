#include "history/ChangelistPrintDocument.h"

#include "platform/text/DateDescription.h"
#include "platform/files/FileURL.h"
#include "platform/text/Format.h"
#include "platform/files/PathNames.h"

#include <filesystem>

namespace reelkeep {
namespace {

// Kept whole on one line each, so that the texts can be found as they are.
// clang-format off
constexpr const char* kDocumentType = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">";
constexpr const char* kDocumentStart = "<html><head><style>body {margin: 0 0 0 0; padding: 0; font: 14px 'Lucida Grande', Geneva, Arial, Verdana, sans-serif; color: #000;} table {width:100%;} th {text-align:left;} td {padding:7px;}</style></head><body>";
// clang-format on
constexpr const char* kDocumentEnd = "</body></html>";

// Clip and sequence names may hold markup characters; they must print as text.
std::string escapedHTMLText(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// The image element of a line's icon; empty when the line has none or its file is missing.
std::string iconElement(const std::string& line, const PrintIcons& icons)
{
    if (!icons.fileNameForLine)
        return {};
    const std::optional<std::string> fileName = icons.fileNameForLine(line);
    if (!fileName)
        return {};
    const std::string path = (std::filesystem::path(icons.resourcesFolder) / *fileName).string();
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(path, ignored))
        return {};
    return platform::stringWithFormat("<img src=\"file://%@\" />", platform::urlEscapedPath(path));
}

void appendVersion(const VersionRecord& record, const PrintIcons& icons, std::string& html)
{
    html += platform::stringWithFormat("<h2>Version %@</h2>", escapedHTMLText(record.version));
    html += platform::stringWithFormat("<h3>%@</h3>", escapedHTMLText(platform::dateDescription(record.date)));
    if (const auto picture = icons.pictureForVersion ? icons.pictureForVersion(record) : std::nullopt)
        html += platform::stringWithFormat("<p><img src=\"%@\" width=\"%@\" height=\"%@\"></p>",
                                           escapedHTMLText(picture->source), picture->width, picture->height);
    html += "<table>";
    for (const std::string& line : record.changelist) {
        html += "<tr><td>";
        html += iconElement(line, icons);
        html += platform::stringWithFormat("</td><td>%@</td></tr>", escapedHTMLText(line));
    }
    html += "</table>";
}

} // namespace

std::optional<std::string> printedProjectName(const platform::PlistDictionary& settings)
{
    const std::string lastProject = platform::stringForKey(settings, "lastProject", "");
    const std::string name = platform::deletingPathExtension(platform::lastPathComponent(lastProject));
    if (name.empty())
        return std::nullopt;
    return name;
}

std::string printJobTitle(const std::optional<std::string>& projectName)
{
    return projectName ? *projectName + " Changelist" : "Untitled Changelist";
}

std::string generateHTMLForPrinting(const std::optional<std::string>& projectName,
                                    const std::vector<VersionRecord>& versions, const PrintIcons& icons,
                                    bool fullDocument)
{
    std::string html;
    if (fullDocument) {
        html += kDocumentType;
        html += kDocumentStart;
    }
    html += platform::stringWithFormat("<h1>%@ Changelist</h1>", escapedHTMLText(projectName.value_or("Untitled")));
    for (const VersionRecord& record : versions)
        appendVersion(record, icons, html);
    html += "<h5>Generated with Reelkeep by Fernwick</h5>";
    if (fullDocument)
        html += kDocumentEnd;
    return html;
}

} // namespace reelkeep
