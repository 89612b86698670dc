/*
 * Turns two parsed versions of a project into the lines of a changelist. The quick answers come
 * first: equal documents, then versions that back up different things, each give a single line.
 * Only after that does the walk go through both trees, with the removals appended behind its
 * lines. An empty optional from the walk is passed on as it is, so callers can tell a comparison
 * without a result from one that found nothing.
 */
#include "changes/DocumentComparison.h"

#include "changes/ComparisonWalk.h"
#include "changes/DocumentEquality.h"
#include "changes/ItemRemovals.h"
#include "changes/NodeIdentity.h"
#include "changes/NodeQueries.h"
#include "changes/WordingParts.h"
#include "platform/Format.h"
#include "support/FWLog.h"

namespace reelkeep {
namespace {

using platform::XmlNode;
using Lines = std::vector<std::string>;

std::string sequenceChangedLine(XmlNode sequence)
{
    return platform::stringWithFormat("Backup sequence changed to %@", nameText(sequence));
}

// When the two versions back up different things (a sequence and the whole project, or two
// sequences), their contents are not compared.
std::optional<std::string> backupChange(XmlNode newFirst, XmlNode oldFirst)
{
    // From a project to a sequence the line names the new sequence; from a sequence to a project
    // it is "Backup type changed to Project".
    if (newFirst.name() != oldFirst.name()) {
        if (newFirst.hasName("sequence"))
            return sequenceChangedLine(newFirst);
        return "Backup type changed to Project";
    }
    if (newFirst.hasName("sequence")) {
        const std::optional<std::string> newUUID = uuidForNode(newFirst);
        const std::optional<std::string> oldUUID = uuidForNode(oldFirst);
        // A UUID missing on either side counts as a different sequence, even when the names agree.
        if (!newUUID || !oldUUID || *newUUID != *oldUUID)
            return sequenceChangedLine(newFirst);
    }
    return std::nullopt;
}

} // namespace

DocumentComparison::DocumentComparison(WindowBridge& window) : m_window(window) {}

std::optional<Lines>
DocumentComparison::changeListForXMLDoc(const platform::XmlDocument* newDoc, const platform::XmlDocument* baseDoc,
                                        const IndexedStringList& oldUUIDList, const IndexedStringList& oldIDList,
                                        const IndexedStringList& newUUIDList, const IndexedStringList& newIDList,
                                        Progress& progress) const
{
    if (!newDoc || !baseDoc)
        return Lines{};
    if (documentsEqual(*newDoc, *baseDoc))
        return Lines{"No change"};
    FWLog::appendLog("Getting changelist from XML doc...");
    const XmlNode newRoot = newDoc->rootElement();
    const XmlNode oldRoot = baseDoc->rootElement();
    // The node after the root is the sequence or project only if blank text was dropped at
    // parsing; otherwise two whitespace nodes would be compared and a changed backup missed.
    if (std::optional<std::string> line = backupChange(newRoot.nextNode(), oldRoot.nextNode()))
        return Lines{std::move(*line)};

    const IndexedStringList oldMarkerNames(stringValueArrayForXPath("//marker/name[1]", *baseDoc));
    const ComparisonLists lists{oldUUIDList, oldIDList, newUUIDList, newIDList};
    const ChangeWording wording(progress, m_window);
    ComparisonWalk walk(progress, m_window, wording, lists, oldMarkerNames);
    std::optional<Lines> lines = walk.run(newRoot, oldRoot);
    if (!lines)
        return std::nullopt;
    for (std::string& line : removalLines(*baseDoc, lists))
        lines->push_back(std::move(line));
    // Tested after the removals are added, so a version that only lost an item still reports it.
    if (lines->empty())
        return Lines{"No notable changes"};
    return lines;
}

} // namespace reelkeep
