#pragma once

#include "changes/pairing/ItemMatch.h"
#include "changes/wording/ClipNames.h"
#include "changes/walks/ClipMedia.h"
#include "changes/walks/DocumentWalk.h"
#include "changes/walks/RemovedMedia.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace reelkeep {

class ItemMatchKeys;

// Compares the newer and the older document element by element: the children of every matched pair
// are aligned as sequences (ItemMatchKeys, ChildPairing), so that an item added or removed costs its
// own line and the rest of the document stays in step. Changed leaves are worded by the change
// wording, items only one side has by the addition and removal lines.
class AlignedWalk final : public DocumentWalk {
public:
    AlignedWalk(const WalkInputs& inputs, const ItemMatchKeys& keys, const MatchObserver* observer)
        : DocumentWalk(inputs), m_keys(keys), m_observer(observer)
    {
    }

    std::optional<std::vector<std::string>> run(const platform::XmlDocument& newDoc,
                                                const platform::XmlDocument& oldDoc) override;

    // Told where each line came from once the lines are complete (the picture of the changes).
    void setLineSourceObserver(const LineSourceObserver* observer) { m_sourceObserver = observer; }

private:
    enum class LeafOutcome { Unchanged, Worded, SkipElement, SkipParent };

    // False when the rest of the parent is not to be compared (a renamed effect or codec).
    bool comparePair(const ItemMatch& match);
    void compareWordedLeafChildren(platform::XmlNode newer, platform::XmlNode older);
    LeafOutcome compareLeaf(platform::XmlNode newer, platform::XmlNode older);
    // The lines of a renamed effect or sequence; none for other leaves.
    std::optional<LeafOutcome> compareRenamed(platform::XmlNode newer, platform::XmlNode older,
                                              const std::string& newValue, const std::string& oldValue);
    // A mirror of a value that changed on the same item.
    static bool mirrorsChangedValue(platform::XmlNode newer, platform::XmlNode older);
    // An in point right after a changed start of the same item (an out point after an end).
    bool retellsLastMove(platform::XmlNode newer) const;
    // A start after an in point of the same item: the start line replaces the in point's.
    void dropLineSupersededBy(platform::XmlNode newer);
    // The line of a clip pointed at another media file.
    bool tellRelink(platform::XmlNode newer, platform::XmlNode older);
    void compareChildren(platform::XmlNode newer, platform::XmlNode older);
    void appendWordedLine(platform::XmlNode newer, platform::XmlNode older, const std::string& newValue,
                          const std::string& oldValue);
    void announceAddition(platform::XmlNode element);
    void announceRemoval(platform::XmlNode element);
    void observe(const ItemMatch& match) const;
    void appendLine(std::string line, platform::XmlNode source);
    void appendRemoval(std::string line, platform::XmlNode source);

    const ItemMatchKeys& m_keys;
    const MatchObserver* m_observer;

    const LineSourceObserver* m_sourceObserver = nullptr;

    std::vector<std::string> m_removals;
    std::optional<RemovedMedia> m_removedMedia;
    std::optional<ClipMedia> m_clipMedia;
    ClipNames m_clipNames;
    // Beside the lines and the removal lines, the node each tells of.
    std::vector<LineSource> m_sources;
    std::vector<LineSource> m_removalSources;
    // The leaf whose line the wording appended last: a start and an in point of the same item that
    // moved together are told once.
    struct Described {
        std::string name;
        platform::XmlNode parent;
        std::size_t line = 0;
    };
    std::optional<Described> m_lastDescribed;
};

} // namespace reelkeep
