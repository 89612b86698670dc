/*
 * Gets a project's XML from Final Cut Pro, launching it if needed, and reduces it to a list of
 * named sequences with their UUIDs. loadSequencesForProject runs the slow steps and reports
 * through the callbacks of SequenceLoad; sequencesInXML does the parsing and needs no running
 * application. The list is delivered only when every step succeeded and nobody cancelled, while
 * the spinner is switched off on the early exits too.
 */
#include "ui/SequenceLoader.h"

#include "changes/nodes/NodeIdentity.h"
#include "fcp/FWAppleEvents.h"
#include "foundation/TildePath.h"
#include "platform/desktop/Workspace.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlXPath.h"
#include "support/FWException.h"
#include "support/FWLog.h"

namespace reelkeep::ui {

namespace {
constexpr const char* kFinalCutPro = "com.apple.FinalCutPro";
}

std::optional<std::vector<SequenceEntry>> sequencesInXML(const std::string& xml, std::string& status)
{
    auto document = platform::XmlDocument::parse(xml, platform::XmlParseOptions{.repairMalformedMarkup = true});
    if (!document) {
        status = "Error: Unable to load XML data.";
        FWLog::appendLog("Unable to load XML: %@", document.failure().text());
        return std::nullopt;
    }
    status = "Getting list of sequences...";
    // Finds the elements at any depth. A text with none gives an empty list, not a failure.
    platform::XPathResult result = document->node().nodesForXPath("//sequence");
    if (result.failed()) {
        status = "Error: Unable to retrieve sequence objects.";
        FWLog::appendLog("Unable to load sequences: %@", result.error);
        return std::nullopt;
    }
    std::vector<SequenceEntry> sequences;
    for (const platform::XmlNode& node : result.nodes) {
        // A sequence without a UUID is left out, because the user's choice is stored by UUID; a
        // missing name only becomes empty. Three elements, one of them without a UUID, give two
        // entries.
        if (auto uuid = uuidForNode(node))
            sequences.push_back({nameForNode(node).value_or(""), *uuid});
    }
    return sequences;
}

void loadSequencesForProject(const std::string& storedPath, const SequenceLoad& load)
{
    FWException::guard("-[AppController loadSequencesForProject:]", [&] {
        FWLog::appendLog("Loading sequences for project %@...", storedPath);
        load.spinner(true);
        if (!platform::Workspace::isApplicationRunning(kFinalCutPro)) {
            load.status("Launching Final Cut Pro...");
            platform::Workspace::launchApplication(kFinalCutPro);
        }
        load.status("Getting data from Final Cut Pro. This may take several minutes...");
        // Asked once the application has been launched, as the answer picks the request: 6 fetches
        // the project's XML, 7 the table of contents.
        const int majorVersion = FWAppleEvents::finalCutProMajorVersion();
        FWLog::appendLog("FCP major version: %i", majorVersion);
        const std::string path = expandTildeInPath(storedPath);
        // Before version 7 there is no table of contents: the whole project's XML it is.
        const std::optional<std::string> xml =
            majorVersion < 7 ? FWAppleEvents::getProjectXML(path, true) : FWAppleEvents::getTOC(path, true);
        if (!xml || xml->empty()) {
            load.status("Error: Unable to retrieve XML representation of project.");
            return;
        }
        // The fetch can take minutes, so a cancel is looked for right after it and once more after
        // parsing.
        if (load.cancelled())
            return;
        std::string status;
        auto sequences = sequencesInXML(*xml, status);
        // Shown before the result is tested, since on failure this text is the error message.
        load.status(status);
        if (!sequences || load.cancelled())
            return;
        load.loaded(std::move(*sequences));
        load.status("Select a sequence from the list below and click Choose.");
    });
    // Stands outside the lambda: the returns above leave only the lambda, so each of them still
    // ends here.
    load.spinner(false);
}

} // namespace reelkeep::ui
