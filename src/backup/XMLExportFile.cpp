#include "backup/XMLExportFile.h"

#include "platform/files/AtomicFile.h"
#include "platform/xml/XmlDocument.h"
#include "support/FWLog.h"

#include <string_view>

namespace reelkeep {

bool writeXMLExport(const std::vector<std::uint8_t>& data, const std::string& path)
{
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    // Whitespace between elements goes so that the whole document is indented afresh. A well-formed
    // export, which nearly every one is, reads the quick way; repairing gives it the same tree, so
    // only a malformed one is read again to be repaired.
    auto document = platform::XmlDocument::parse(text, {.dropBlankText = true, .readOnly = true});
    if (!document)
        document = platform::XmlDocument::parse(text, {.repairMalformedMarkup = true, .dropBlankText = true});
    if (!document) {
        FWLog::appendLog("Error initializing XML document: %@", document.failure().text());
        return false;
    }
    auto serialized = document->prettyPrinted();
    if (!serialized) {
        FWLog::appendLog("Error writing XML file: %@", "Out of memory.");
        return false;
    }
    // A version file is never written over; one that appears meanwhile makes this write fail.
    if (platform::Outcome written = platform::writeNewFileAtomically(path, *serialized); !written) {
        FWLog::appendLog("Error writing XML file: %@", written.failure().text());
        return false;
    }
    return true;
}

} // namespace reelkeep
