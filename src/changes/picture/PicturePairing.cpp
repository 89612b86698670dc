#include "changes/picture/PicturePairing.h"

#include "changes/changelist/DocumentComparison.h"

namespace reelkeep {

void PicturePairing::listenTo(DocumentComparison& comparison)
{
    comparison.setMatchObserver([this](const ItemMatch& match) { record(match); });
    comparison.setLineSourceObserver([this](const std::vector<LineSource>& sources) { recordSources(sources); });
}

void PicturePairing::record(const ItemMatch& match)
{
    if (match.newer && match.older) {
        m_olderOf[match.newer.raw()] = match.older;
        m_newerOf[match.older.raw()] = match.newer;
    } else if (match.newer) {
        m_added.insert(match.newer.raw());
    } else if (match.older) {
        m_removed.insert(match.older.raw());
    }
}

platform::XmlNode PicturePairing::olderOf(platform::XmlNode newer) const
{
    const auto found = m_olderOf.find(newer.raw());
    return found == m_olderOf.end() ? platform::XmlNode() : found->second;
}

platform::XmlNode PicturePairing::newerOf(platform::XmlNode older) const
{
    const auto found = m_newerOf.find(older.raw());
    return found == m_newerOf.end() ? platform::XmlNode() : found->second;
}

} // namespace reelkeep
