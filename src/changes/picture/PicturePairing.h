#pragma once

#include "changes/pairing/ItemMatch.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace reelkeep {

class DocumentComparison;

// What the aligned comparison told of its pairing and of its lines: the narrow view the picture is
// drawn from, so that a change in how items are paired reaches the picture by itself.
class PicturePairing {
public:
    // Listens to the comparison's matches and line sources from now on.
    void listenTo(DocumentComparison& comparison);
    void record(const ItemMatch& match);
    void recordSources(const std::vector<LineSource>& sources) { m_sources = sources; }

    // The counterpart of an item on the other side; none when it has none or was not met.
    platform::XmlNode olderOf(platform::XmlNode newer) const;
    platform::XmlNode newerOf(platform::XmlNode older) const;
    bool wasAdded(platform::XmlNode newer) const { return m_added.contains(newer.identity()); }
    bool wasRemoved(platform::XmlNode older) const { return m_removed.contains(older.identity()); }
    // One per line, in the lines' order; empty when the comparison gave its lines without a walk.
    const std::vector<LineSource>& sources() const { return m_sources; }

private:
    std::unordered_map<const void*, platform::XmlNode> m_olderOf;
    std::unordered_map<const void*, platform::XmlNode> m_newerOf;
    std::unordered_set<const void*> m_added;
    std::unordered_set<const void*> m_removed;
    std::vector<LineSource> m_sources;
};

} // namespace reelkeep
