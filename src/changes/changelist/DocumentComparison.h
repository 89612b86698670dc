#pragma once

#include "changes/wording/ChangeWording.h"
#include "changes/nodes/ComparisonLists.h"
#include "changes/changelist/ComparisonMethod.h"
#include "changes/nodes/IndexedStringList.h"
#include "changes/pairing/ItemMatch.h"
#include "platform/xml/XmlDocument.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace reelkeep {

class DocumentWalk;
class ItemMatchKeys;
class Progress;
class WindowBridge;
struct WalkInputs;

// The changelist of a version: every difference between its XMEML document and that of the version
// before it, as plain English lines.
class DocumentComparison {
public:
    // The window, for ending the progress display on the main thread when a comparison is cancelled.
    explicit DocumentComparison(WindowBridge& window);

    // The lines of newDoc against baseDoc, given the "//uuid" and "//@id" values of both: "No change"
    // for equal documents, "No notable changes" when the walk finds nothing, or the lines of the walk
    // followed by those of the removed items. Empty when a document is missing; none when progress
    // was cancelled (its display has then been ended).
    std::optional<std::vector<std::string>>
    changeListForXMLDoc(const platform::XmlDocument* newDoc, const platform::XmlDocument* baseDoc,
                        const IndexedStringList& oldUUIDList, const IndexedStringList& oldIDList,
                        const IndexedStringList& newUUIDList, const IndexedStringList& newIDList,
                        Progress& progress) const;

    // The aligned comparison unless told otherwise.
    void setMethod(ComparisonMethod method) { m_method = method; }
    ComparisonMethod method() const { return m_method; }
    // Told what the aligned comparison matched each item on (reelkeep-diff --explain).
    void setMatchObserver(MatchObserver observer) { m_matchObserver = std::move(observer); }
    // Told the node each line of the aligned comparison tells of (the picture of the changes).
    void setLineSourceObserver(LineSourceObserver observer) { m_lineSourceObserver = std::move(observer); }

private:
    std::optional<std::vector<std::string>> walkLines(const platform::XmlDocument& newDoc,
                                                      const platform::XmlDocument& baseDoc,
                                                      const ComparisonLists& lists, Progress& progress) const;
    // The aligned walk when the match keys were made for it, otherwise the walk in document order.
    std::unique_ptr<DocumentWalk> makeWalk(const WalkInputs& inputs, const std::optional<ItemMatchKeys>& keys) const;

    WindowBridge& m_window;
    ComparisonMethod m_method = ComparisonMethod::Aligned;
    MatchObserver m_matchObserver;
    LineSourceObserver m_lineSourceObserver;
};

} // namespace reelkeep
