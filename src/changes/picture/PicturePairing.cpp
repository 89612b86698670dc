/*
 * Collects what a comparison reports while it runs and answers lookups by node identity
 * afterwards. The observers hold a pointer to this object, so it must stay in place and alive as
 * long as the comparison may call them.
 */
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
    // A pair is stored both ways, so either side can find the other. One-sided matches go into the
    // sets instead, and for them the lookups below return an empty node.
    if (match.newer && match.older) {
        m_olderOf[match.newer.identity()] = match.older;
        m_newerOf[match.older.identity()] = match.newer;
    } else if (match.newer) {
        m_added.insert(match.newer.identity());
    } else if (match.older) {
        m_removed.insert(match.older.identity());
    }
}

platform::XmlNode PicturePairing::olderOf(platform::XmlNode newer) const
{
    const auto found = m_olderOf.find(newer.identity());
    return found == m_olderOf.end() ? platform::XmlNode() : found->second;
}

platform::XmlNode PicturePairing::newerOf(platform::XmlNode older) const
{
    const auto found = m_newerOf.find(older.identity());
    return found == m_newerOf.end() ? platform::XmlNode() : found->second;
}

} // namespace reelkeep
