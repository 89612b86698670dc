/*
 * Builds the printed changelist as one HTML string. generateHTMLForPrinting writes the heading,
 * lets appendVersion add each record in the order given, and closes with a footer line. Icons,
 * pictures and date wording come from the callbacks in PrintSources, each of which may be unset.
 * Names, dates and change lines are escaped just before they are placed in the markup, so callers
 * pass them in plain.
 */
#include "history/ChangelistPrintDocument.h"

#include "platform/text/DateDescription.h"
#include "platform/text/Format.h"
#include "platform/files/PathNames.h"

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
    // Only a lower bound: each replaced character makes the text longer, and the string then grows
    // by itself.
    escaped.reserve(text.size());
    // Working byte by byte is enough for UTF-8, because the bytes of a multi-byte character never
    // equal one of the three replaced here. A single pass also keeps the ampersands it inserts
    // from being escaped again.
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

std::string imageElement(const PrintSources::Image& image)
{
    return platform::stringWithFormat("<img src=\"%@\" width=\"%@\" height=\"%@\">", escapedHTMLText(image.source),
                                      image.width, image.height);
}

std::string dateText(const VersionRecord& record, const PrintSources& sources)
{
    // Calling an empty std::function throws, so the callback is tested before use.
    return sources.dateText ? sources.dateText(record.date) : platform::dateDescription(record.date);
}

void appendVersion(const VersionRecord& record, const PrintSources& sources, std::string& html)
{
    html += platform::stringWithFormat("<h2>Version %@</h2>", escapedHTMLText(record.version));
    html += platform::stringWithFormat("<h3>%@</h3>", escapedHTMLText(dateText(record, sources)));
    // An unset callback and one that returns no picture end the same way, with no paragraph at
    // all.
    if (const auto picture = sources.pictureForVersion ? sources.pictureForVersion(record) : std::nullopt)
        html += "<p>" + imageElement(*picture) + "</p>";
    html += "<table>";
    // A version without change lines still prints its headings, followed by an empty table.
    for (const std::string& line : record.changelist) {
        html += "<tr><td>";
        // The first cell is already open at this point, so a line without an icon keeps its text
        // in the second column, aligned with the others.
        if (const auto icon = sources.iconForLine ? sources.iconForLine(line) : std::nullopt)
            html += imageElement(*icon);
        html += platform::stringWithFormat("</td><td>%@</td></tr>", escapedHTMLText(line));
    }
    html += "</table>";
}

} // namespace

std::optional<std::string> printedProjectName(const platform::PlistDictionary& settings)
{
    const std::string lastProject = platform::stringForKey(settings, "lastProject", "");
    // The folder part is cut before the extension, so a dot in a parent folder's name has no
    // effect. A missing setting arrives as empty text and ends as none below.
    const std::string name = platform::deletingPathExtension(platform::lastPathComponent(lastProject));
    if (name.empty())
        return std::nullopt;
    return name;
}

std::string printJobTitle(const std::optional<std::string>& projectName)
{
    // Plain text rather than HTML, so the name isn't escaped here as it is in the page's heading.
    return projectName ? *projectName + " Changelist" : "Untitled Changelist";
}

std::string generateHTMLForPrinting(const std::optional<std::string>& projectName,
                                    const std::vector<VersionRecord>& versions, const PrintSources& sources,
                                    bool fullDocument)
{
    std::string html;
    // Tested again at the end with the same flag, so the elements opened here are closed exactly
    // when they were opened.
    if (fullDocument) {
        html += kDocumentType;
        html += kDocumentStart;
    }
    html += platform::stringWithFormat("<h1>%@ Changelist</h1>", escapedHTMLText(projectName.value_or("Untitled")));
    for (const VersionRecord& record : versions)
        appendVersion(record, sources, html);
    // Written before the closing tags and outside the condition, so the body's content alone
    // carries it too.
    html += "<h5>Generated with Reelkeep by Fernwick</h5>";
    if (fullDocument)
        html += kDocumentEnd;
    return html;
}

} // namespace reelkeep
