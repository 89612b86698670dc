#include "changes/changelist/DocumentComparison.h"

#include "changes/walks/AlignedWalk.h"
#include "changes/walks/ComparisonWalk.h"
#include "changes/walks/DocumentEquality.h"
#include "changes/pairing/ItemMatchKeys.h"
#include "changes/pairing/SequenceMedia.h"
#include "changes/nodes/NodeIdentity.h"
#include "changes/nodes/NodeQueries.h"
#include "changes/wording/WordingParts.h"
#include "platform/text/Format.h"
#include "platform/text/LineEscaping.h"
#include "platform/process/SideBySide.h"
#include "support/FWLog.h"

namespace reelkeep {
namespace {

using platform::XmlNode;
using Lines = std::vector<std::string>;

std::string sequenceChangedLine(XmlNode sequence)
{
    return platform::stringWithFormat("Backup sequence changed to %@", nameText(sequence));
}

// The designed test: the same UUID, found in the sequence or below it; a missing one never matches.
bool sameSequenceByUUID(XmlNode newSequence, XmlNode oldSequence)
{
    const std::optional<std::string> newUUID = uuidForNode(newSequence);
    const std::optional<std::string> oldUUID = uuidForNode(oldSequence);
    return newUUID && oldUUID && *newUUID == *oldUUID;
}

bool isOnlySequence(XmlNode sequence)
{
    for (XmlNode sibling = sequence.parent().firstChild(); sibling; sibling = sibling.nextSibling()) {
        if (sibling.isElement() && sibling.hasName("sequence") && sibling != sequence)
            return false;
    }
    return true;
}

// The sequences' own UUIDs when both have one; otherwise the same id, or else the same name, since
// most exporters other than Final Cut Pro write no UUID and some renumber their ids; or else, a
// renamed sequence, the only sequence of each version when the two use the same media.
bool sameSequenceAligned(XmlNode newSequence, XmlNode oldSequence)
{
    const XmlNode newUUID = newSequence.firstChildNamed("uuid");
    const XmlNode oldUUID = oldSequence.firstChildNamed("uuid");
    if (newUUID && oldUUID)
        return newUUID.stringValue() == oldUUID.stringValue();
    const XmlNode newID = newSequence.attributeNamed("id");
    const XmlNode oldID = oldSequence.attributeNamed("id");
    if (newID && oldID && newID.stringValue() == oldID.stringValue())
        return true;
    if (nameForNode(newSequence) == nameForNode(oldSequence))
        return true;
    return !newUUID && !oldUUID && isOnlySequence(newSequence) && isOnlySequence(oldSequence) &&
           sharesMostMedia(newSequence, oldSequence);
}

// When the two versions back up different things (a sequence and the whole project, or two
// sequences), their contents are not compared.
std::optional<std::string> backupChange(XmlNode newFirst, XmlNode oldFirst, ComparisonMethod method)
{
    if (newFirst.name() != oldFirst.name()) {
        if (newFirst.hasName("sequence"))
            return sequenceChangedLine(newFirst);
        return "Backup type changed to Project";
    }
    if (newFirst.hasName("sequence")) {
        const bool same = method == ComparisonMethod::Designed ? sameSequenceByUUID(newFirst, oldFirst)
                                                               : sameSequenceAligned(newFirst, oldFirst);
        if (!same)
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
    if (std::optional<std::string> line = backupChange(newRoot.nextNode(), oldRoot.nextNode(), m_method))
        return Lines{platform::escapedForOneLine(*line)};

    const ComparisonLists lists{oldUUIDList, oldIDList, newUUIDList, newIDList};
    std::optional<Lines> lines = walkLines(*newDoc, *baseDoc, lists, progress);
    if (lines && lines->empty())
        return Lines{"No notable changes"};
    // One change, one line: a name that holds a line break or another control character is shown
    // escaped, as the log shows it.
    if (lines) {
        for (std::string& line : *lines)
            line = platform::escapedForOneLine(line);
    }
    return lines;
}

std::optional<Lines> DocumentComparison::walkLines(const platform::XmlDocument& newDoc,
                                                   const platform::XmlDocument& baseDoc, const ComparisonLists& lists,
                                                   Progress& progress) const
{
    IndexedStringList oldMarkerNames;
    auto findMarkerNames = [&] { oldMarkerNames = IndexedStringList(markerNameValues(baseDoc)); };
    std::optional<ItemMatchKeys> keys;
    if (m_method == ComparisonMethod::Aligned) {
        // Both read the whole of a document, so they are made side by side.
        platform::runSideBySide(
            findMarkerNames, [&] { keys.emplace(newDoc, baseDoc, lists); }, worthTwoThreads(lists));
    } else {
        findMarkerNames();
    }
    const ChangeWording wording(progress, m_window);
    const WalkInputs inputs{progress, m_window, wording, lists, oldMarkerNames};
    return makeWalk(inputs, keys)->run(newDoc, baseDoc);
}

std::unique_ptr<DocumentWalk> DocumentComparison::makeWalk(const WalkInputs& inputs,
                                                           const std::optional<ItemMatchKeys>& keys) const
{
    if (keys) {
        auto walk = std::make_unique<AlignedWalk>(inputs, *keys, m_matchObserver ? &m_matchObserver : nullptr);
        walk->setLineSourceObserver(m_lineSourceObserver ? &m_lineSourceObserver : nullptr);
        return walk;
    }
    return std::make_unique<ComparisonWalk>(inputs);
}

} // namespace reelkeep
