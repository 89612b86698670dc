#pragma once

#include "changes/nodes/ComparisonLists.h"
#include "changes/pairing/ItemMatch.h"
#include "changes/nodes/NodePaths.h"
#include "platform/xml/XmlNode.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace reelkeep {

class ChangeWording;
class ItemMatchKeys;
class Progress;
class WindowBridge;

// Compares the newer and the older document element by element: the children of every matched pair
// are aligned as sequences (ItemMatchKeys, ChildPairing), so that an item added or removed costs its
// own line and the rest of the document stays in step. Changed leaves are worded by the change
// wording, items only one side has by the addition and removal lines.
class AlignedWalk {
public:
    AlignedWalk(Progress& progress, WindowBridge& window, const ChangeWording& wording, const ComparisonLists& lists,
                const IndexedStringList& oldMarkerNames, const ItemMatchKeys& keys, const MatchObserver* observer);

    // The lines in the newer document's order, then those of the removed items in the older
    // document's order; none when the user cancelled.
    std::optional<std::vector<std::string>> run(platform::XmlNode newRoot, platform::XmlNode oldRoot);

private:
    enum class LeafOutcome { Unchanged, Worded, SkipElement, SkipParent };

    // False when the rest of the parent is not to be compared (a renamed effect or codec).
    bool comparePair(platform::XmlNode newer, platform::XmlNode older, MatchBasis basis);
    LeafOutcome compareLeaf(platform::XmlNode newer, platform::XmlNode older);
    void compareChildren(platform::XmlNode newer, platform::XmlNode older);
    void appendWordedLine(platform::XmlNode newer, platform::XmlNode older, const std::string& newValue,
                          const std::string& oldValue);
    void announceAddition(platform::XmlNode element);
    void announceRemoval(platform::XmlNode element);
    void observe(platform::XmlNode newer, platform::XmlNode older, std::optional<MatchBasis> basis) const;
    // True once cancelled; the first time, logs it and ends the progress display.
    bool stopIfCancelled();
    bool cancelled() const;

    Progress& m_progress;
    WindowBridge& m_window;
    const ChangeWording& m_wording;
    const ComparisonLists& m_lists;
    const IndexedStringList& m_oldMarkerNames;
    const ItemMatchKeys& m_keys;
    const MatchObserver* m_observer;

    NodePaths m_paths;
    std::vector<std::string> m_lines;
    std::vector<std::string> m_removals;
    // The leaf whose line the wording appended last: a start and an in point of the same item that
    // moved together are told once.
    struct Described {
        std::string name;
        platform::XmlNode parent;
        std::size_t line = 0;
    };
    std::optional<Described> m_lastDescribed;
    bool m_cancelled = false;
};

} // namespace reelkeep
