#include "changes/pairing/ChildPairing.h"

#include "changes/pairing/ItemMatchKeys.h"
#include "changes/pairing/SiblingAlignment.h"
#include "platform/xml/XmlSubtreeDigest.h"

#include <map>
#include <string>
#include <string_view>

namespace reelkeep {
namespace {

using platform::XmlNode;

class Pairing {
public:
    Pairing(const std::vector<XmlNode>& newer, const std::vector<XmlNode>& older, const ItemMatchKeys& keys)
        : m_newer(newer), m_older(older)
    {
        m_result.forNewer.resize(newer.size());
        m_result.olderMatched.resize(older.size(), false);
        m_newBasis.resize(newer.size());
        m_newHasIdentity.resize(newer.size());
        m_oldHasIdentity.resize(older.size());
        // Equal children at the front are the start of the alignment whatever the keys: equal
        // subtrees have equal keys, and the alignment first pairs the run of equal keys at the front.
        while (m_same < newer.size() && m_same < older.size() &&
               platform::haveEqualSubtreeDigests(newer[m_same], older[m_same])) {
            m_newBasis[m_same] = keys.basisFor(newer[m_same]);
            ++m_same;
        }
        std::vector<std::string> newKeys;
        std::vector<std::string> oldKeys;
        for (std::size_t k = m_same; k < newer.size(); ++k) {
            ItemMatchKeys::Key key = keys.keyFor(newer[k]);
            m_newBasis[k] = key.basis;
            m_newHasIdentity[k] = key.identified;
            newKeys.push_back(std::move(key.text));
        }
        for (std::size_t k = m_same; k < older.size(); ++k) {
            ItemMatchKeys::Key key = keys.keyFor(older[k]);
            m_oldHasIdentity[k] = key.identified;
            oldKeys.push_back(std::move(key.text));
        }
        m_anchors = alignKeys(newKeys, oldKeys);
    }

    ChildPairing run()
    {
        for (std::size_t k = 0; k < m_same; ++k)
            match(k, k, m_newBasis[k]);
        std::size_t newFrom = m_same;
        std::size_t oldFrom = m_same;
        for (const AlignedPair& keyed : m_anchors) {
            const AlignedPair anchor{keyed.newer + m_same, keyed.older + m_same};
            pairLeftovers(newFrom, anchor.newer, oldFrom, anchor.older);
            match(anchor.newer, anchor.older, m_newBasis[anchor.newer]);
            newFrom = anchor.newer + 1;
            oldFrom = anchor.older + 1;
        }
        pairLeftovers(newFrom, m_newer.size(), oldFrom, m_older.size());
        return std::move(m_result);
    }

private:
    void match(std::size_t newer, std::size_t older, MatchBasis basis)
    {
        m_result.forNewer[newer] = ChildPairing::Match{older, basis};
        m_result.olderMatched[older] = true;
    }

    // The children between two matches that may still be the same item under another key.
    static std::vector<std::size_t> candidates(std::size_t from, std::size_t to, const std::vector<bool>& hasIdentity)
    {
        std::vector<std::size_t> found;
        for (std::size_t k = from; k < to; ++k) {
            if (!hasIdentity[k])
                found.push_back(k);
        }
        return found;
    }

    void pairLeftovers(std::size_t newFrom, std::size_t newTo, std::size_t oldFrom, std::size_t oldTo)
    {
        std::vector<std::size_t> newLeft = candidates(newFrom, newTo, m_newHasIdentity);
        std::vector<std::size_t> oldLeft = candidates(oldFrom, oldTo, m_oldHasIdentity);
        if (newLeft.empty() || oldLeft.empty())
            return;
        std::vector<std::string> newKeys;
        std::vector<std::string> oldKeys;
        for (std::size_t k : newLeft)
            newKeys.push_back(ItemMatchKeys::similarityKeyFor(m_newer[k]));
        for (std::size_t k : oldLeft)
            oldKeys.push_back(ItemMatchKeys::similarityKeyFor(m_older[k]));
        for (const AlignedPair& similar : alignKeys(newKeys, oldKeys))
            match(newLeft[similar.newer], oldLeft[similar.older], MatchBasis::Similar);
        pairByPosition(newLeft, oldLeft);
    }

    // Where as many children of one element name are left on each side, they pair in order.
    void pairByPosition(const std::vector<std::size_t>& newLeft, const std::vector<std::size_t>& oldLeft)
    {
        std::map<std::string_view, std::pair<std::vector<std::size_t>, std::vector<std::size_t>>> byName;
        for (std::size_t k : newLeft) {
            if (!m_result.forNewer[k])
                byName[m_newer[k].name()].first.push_back(k);
        }
        for (std::size_t k : oldLeft) {
            if (!m_result.olderMatched[k])
                byName[m_older[k].name()].second.push_back(k);
        }
        for (const auto& [name, sides] : byName) {
            if (sides.first.size() != sides.second.size())
                continue;
            for (std::size_t k = 0; k < sides.first.size(); ++k)
                match(sides.first[k], sides.second[k], MatchBasis::Position);
        }
    }

    const std::vector<XmlNode>& m_newer;
    const std::vector<XmlNode>& m_older;
    std::vector<bool> m_newHasIdentity;
    std::vector<bool> m_oldHasIdentity;
    std::vector<MatchBasis> m_newBasis;
    // How many children at the front pair without keys.
    std::size_t m_same = 0;
    // The alignment of the children after those, counted from there.
    std::vector<AlignedPair> m_anchors;
    ChildPairing m_result;
};

} // namespace

ChildPairing pairChildren(const std::vector<XmlNode>& newer, const std::vector<XmlNode>& older,
                          const ItemMatchKeys& keys)
{
    return Pairing(newer, older, keys).run();
}

} // namespace reelkeep
