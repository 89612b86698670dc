#include "changes/pairing/ChildPairing.h"

#include "changes/pairing/ItemMatchKeys.h"
#include "changes/pairing/SequenceMedia.h"
#include "changes/pairing/SiblingAlignment.h"
#include "platform/xml/XmlSubtreeDigest.h"

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace reelkeep {
namespace {

using platform::XmlNode;

// The stretch of children between two matches of the alignment, or before the first or after the last.
struct Gap {
    std::size_t newFrom;
    std::size_t newTo;
    std::size_t oldFrom;
    std::size_t oldTo;
};

class Pairing {
public:
    Pairing(const std::vector<XmlNode>& newer, const std::vector<XmlNode>& older, const ItemMatchKeys& keys)
        : m_newer(newer), m_older(older)
    {
        m_result.forNewer.resize(newer.size());
        m_result.olderMatched.resize(older.size(), false);
        m_newBasis.resize(newer.size());
        m_newKeys.reserve(newer.size());
        m_oldKeys.reserve(older.size());
        m_newHasIdentity.resize(newer.size());
        m_oldHasIdentity.resize(older.size());
        // Equal children at the front are the start of the alignment whatever the keys: equal
        // subtrees have equal keys, and the alignment first pairs the run of equal keys at the front.
        while (m_same < newer.size() && m_same < older.size() &&
               platform::haveEqualSubtreeDigests(newer[m_same], older[m_same])) {
            m_newBasis[m_same] = keys.basisFor(newer[m_same]);
            ++m_same;
        }
        for (std::size_t k = m_same; k < newer.size(); ++k) {
            ItemMatchKeys::Key key = keys.keyFor(newer[k]);
            m_newBasis[k] = key.basis;
            m_newHasIdentity[k] = key.identified;
            m_newKeys.push_back(std::move(key.text));
        }
        for (std::size_t k = m_same; k < older.size(); ++k) {
            ItemMatchKeys::Key key = keys.keyFor(older[k]);
            m_oldHasIdentity[k] = key.identified;
            m_oldKeys.push_back(std::move(key.text));
        }
    }

    ChildPairing run()
    {
        for (std::size_t k = 0; k < m_same; ++k)
            match(k, k, m_newBasis[k], false);
        const std::vector<Gap> gaps = matchInOrder();
        // Element order alone is no change: an item whose key the alignment could not keep in order
        // (a clip moved past others) is still its own counterpart.
        matchEqualKeysInAnyOrder();
        for (const Gap& gap : gaps)
            pairSimilarInOrder(gap);
        matchSimilarInAnyOrder();
        for (const Gap& gap : gaps)
            pairByPosition(gap);
        pairLoneSequences();
        return std::move(m_result);
    }

private:
    void match(std::size_t newer, std::size_t older, MatchBasis basis, bool outOfOrder)
    {
        m_result.forNewer[newer] = ChildPairing::Match{older, basis, outOfOrder};
        m_result.olderMatched[older] = true;
    }

    std::vector<Gap> matchInOrder()
    {
        std::vector<Gap> gaps;
        std::size_t newFrom = m_same;
        std::size_t oldFrom = m_same;
        for (const AlignedPair& keyed : alignKeys(m_newKeys, m_oldKeys)) {
            const AlignedPair anchor{keyed.newer + m_same, keyed.older + m_same};
            pushUnlessEmpty(gaps, {newFrom, anchor.newer, oldFrom, anchor.older});
            match(anchor.newer, anchor.older, m_newBasis[anchor.newer], false);
            m_newAnchors.push_back(anchor.newer);
            m_oldAnchors.push_back(anchor.older);
            newFrom = anchor.newer + 1;
            oldFrom = anchor.older + 1;
        }
        pushUnlessEmpty(gaps, {newFrom, m_newer.size(), oldFrom, m_older.size()});
        return gaps;
    }

    // A gap with no child on one side leaves nothing to pair.
    static void pushUnlessEmpty(std::vector<Gap>& gaps, const Gap& gap)
    {
        if (gap.newFrom != gap.newTo && gap.oldFrom != gap.oldTo)
            gaps.push_back(gap);
    }

    // Pairs the unmatched children of equal keys in any order, the first of a key on one side with the
    // first on the other; with uniqueOnly, only a key that one child on each side is left with.
    template <class NewerKey, class OlderKey, class Eligible>
    void matchInAnyOrder(NewerKey keyOfNewer, OlderKey keyOfOlder, Eligible eligible, std::optional<MatchBasis> basis,
                         bool uniqueOnly)
    {
        std::unordered_map<std::string, std::deque<std::size_t>> waiting;
        for (std::size_t k = m_same; k < m_older.size(); ++k) {
            if (!m_result.olderMatched[k] && eligible(m_oldHasIdentity[k]))
                waiting[keyOfOlder(k)].push_back(k);
        }
        if (waiting.empty())
            return;
        std::vector<std::pair<std::size_t, std::deque<std::size_t>*>> takers;
        std::unordered_map<std::deque<std::size_t>*, std::size_t> takersOfKey;
        for (std::size_t k = m_same; k < m_newer.size(); ++k) {
            if (m_result.forNewer[k] || !eligible(m_newHasIdentity[k]))
                continue;
            if (const auto found = waiting.find(keyOfNewer(k)); found != waiting.end()) {
                takers.emplace_back(k, &found->second);
                ++takersOfKey[&found->second];
            }
        }
        for (const auto& [k, olderOfKey] : takers) {
            if (olderOfKey->empty() || (uniqueOnly && (olderOfKey->size() != 1 || takersOfKey[olderOfKey] != 1)))
                continue;
            const std::size_t older = olderOfKey->front();
            olderOfKey->pop_front();
            match(k, older, basis.value_or(m_newBasis[k]), crossesAnAnchor(k, older));
        }
    }

    // Whether the two children lie in different stretches between the matches of the alignment.
    bool crossesAnAnchor(std::size_t newer, std::size_t older) const
    {
        const auto before = [](const std::vector<std::size_t>& anchors, std::size_t k) {
            return std::lower_bound(anchors.begin(), anchors.end(), k) - anchors.begin();
        };
        return before(m_newAnchors, newer) != before(m_oldAnchors, older);
    }

    void matchEqualKeysInAnyOrder()
    {
        matchInAnyOrder([this](std::size_t k) { return m_newKeys[k - m_same]; },
                        [this](std::size_t k) { return m_oldKeys[k - m_same]; }, [](bool) { return true; },
                        std::nullopt, false);
    }

    void matchSimilarInAnyOrder()
    {
        matchInAnyOrder([this](std::size_t k) { return ItemMatchKeys::similarityKeyFor(m_newer[k]); },
                        [this](std::size_t k) { return ItemMatchKeys::similarityKeyFor(m_older[k]); },
                        [](bool identified) { return !identified; }, MatchBasis::Similar, true);
    }

    // The children of a gap that may still be the same item under another key.
    static std::vector<std::size_t> candidates(std::size_t from, std::size_t to, const std::vector<bool>& hasIdentity,
                                               auto isMatched)
    {
        std::vector<std::size_t> found;
        for (std::size_t k = from; k < to; ++k) {
            if (!hasIdentity[k] && !isMatched(k))
                found.push_back(k);
        }
        return found;
    }

    std::vector<std::size_t> newCandidates(const Gap& gap) const
    {
        return candidates(gap.newFrom, gap.newTo, m_newHasIdentity,
                          [this](std::size_t k) { return m_result.forNewer[k].has_value(); });
    }

    std::vector<std::size_t> oldCandidates(const Gap& gap) const
    {
        return candidates(gap.oldFrom, gap.oldTo, m_oldHasIdentity,
                          [this](std::size_t k) { return m_result.olderMatched[k]; });
    }

    void pairSimilarInOrder(const Gap& gap)
    {
        const std::vector<std::size_t> newLeft = newCandidates(gap);
        const std::vector<std::size_t> oldLeft = oldCandidates(gap);
        if (newLeft.empty() || oldLeft.empty())
            return;
        std::vector<std::string> newKeys;
        std::vector<std::string> oldKeys;
        for (std::size_t k : newLeft)
            newKeys.push_back(ItemMatchKeys::similarityKeyFor(m_newer[k]));
        for (std::size_t k : oldLeft)
            oldKeys.push_back(ItemMatchKeys::similarityKeyFor(m_older[k]));
        for (const AlignedPair& similar : alignKeys(newKeys, oldKeys))
            match(newLeft[similar.newer], oldLeft[similar.older], MatchBasis::Similar, false);
    }

    // Where as many children of one element name are left on each side of a gap, they pair in order.
    void pairByPosition(const Gap& gap)
    {
        std::map<std::string_view, std::pair<std::vector<std::size_t>, std::vector<std::size_t>>> byName;
        for (std::size_t k : newCandidates(gap))
            byName[m_newer[k].name()].first.push_back(k);
        for (std::size_t k : oldCandidates(gap))
            byName[m_older[k].name()].second.push_back(k);
        for (const auto& [name, sides] : byName) {
            if (sides.first.size() != sides.second.size())
                continue;
            for (std::size_t k = 0; k < sides.first.size(); ++k)
                match(sides.first[k], sides.second[k], MatchBasis::Position, false);
        }
    }

    // A sequence without a UUID that is the only one left on each side, renumbered and renamed, is
    // still the same sequence when it uses the same media.
    void pairLoneSequences()
    {
        const auto lone = [](const std::vector<XmlNode>& children, auto isMatched) -> std::optional<std::size_t> {
            std::optional<std::size_t> found;
            for (std::size_t k = 0; k < children.size(); ++k) {
                if (isMatched(k) || !children[k].hasName("sequence"))
                    continue;
                if (found || children[k].firstChildNamed("uuid"))
                    return std::nullopt;
                found = k;
            }
            return found;
        };
        const std::optional<std::size_t> newer =
            lone(m_newer, [this](std::size_t k) { return m_result.forNewer[k].has_value(); });
        const std::optional<std::size_t> older =
            lone(m_older, [this](std::size_t k) { return m_result.olderMatched[k]; });
        if (newer && older && sharesMostMedia(m_newer[*newer], m_older[*older]))
            match(*newer, *older, MatchBasis::Position, false);
    }

    const std::vector<XmlNode>& m_newer;
    const std::vector<XmlNode>& m_older;
    std::vector<bool> m_newHasIdentity;
    std::vector<bool> m_oldHasIdentity;
    std::vector<MatchBasis> m_newBasis;
    // How many children at the front pair without keys.
    std::size_t m_same = 0;
    // The keys of the children after those, counted from there.
    std::vector<std::string> m_newKeys;
    std::vector<std::string> m_oldKeys;
    // Where the alignment's matches stand on each side, in increasing order.
    std::vector<std::size_t> m_newAnchors;
    std::vector<std::size_t> m_oldAnchors;
    ChildPairing m_result;
};

} // namespace

ChildPairing pairChildren(const std::vector<XmlNode>& newer, const std::vector<XmlNode>& older,
                          const ItemMatchKeys& keys)
{
    return Pairing(newer, older, keys).run();
}

} // namespace reelkeep
