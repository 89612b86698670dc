/*
 * Pairs equal keys of two lists so that both positions rise along the result. alignKeys peels off
 * the equal ends, numbers the keys between and hands them to an Aligner, which peels each stretch
 * again and picks a search by its size: an exact table for small ones, unique anchors for large
 * ones, a single forward pass where anchors are missing or nest too deep. The searches append to
 * one shared pair list, so a stretch has to be finished before the one to its right begins.
 */
#include "changes/pairing/SiblingAlignment.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <span>
#include <string_view>
#include <unordered_map>

namespace reelkeep {
namespace {

using Symbols = std::vector<std::uint32_t>;

// Above this many table cells an unmatched stretch is not given a full subsequence search.
constexpr std::size_t kMaxTableCells = std::size_t{1} << 16;
// Patience passes nest at most this deep before the greedy match takes over.
constexpr int kMaxPatienceDepth = 8;

// The keys as small numbers, equal keys equal numbers, so that the searches compare integers.
void intern(std::span<const std::string> newer, std::span<const std::string> older, Symbols& newSymbols,
            Symbols& oldSymbols)
{
    // Views into the caller's strings, which outlive this map, so no key is copied. Numbers follow
    // first appearance: newer a, b, a and older b, c become 0, 1, 0 and 1, 2.
    std::unordered_map<std::string_view, std::uint32_t> numbers;
    auto numberOf = [&](const std::string& key) {
        return numbers.try_emplace(key, static_cast<std::uint32_t>(numbers.size())).first->second;
    };
    for (const std::string& key : newer)
        newSymbols.push_back(numberOf(key));
    for (const std::string& key : older)
        oldSymbols.push_back(numberOf(key));
}

// Half-open stretches of both lists, the end positions excluded; either may be empty.
struct Range {
    std::size_t newBegin, newEnd, oldBegin, oldEnd;
    std::size_t newSize() const { return newEnd - newBegin; }
    std::size_t oldSize() const { return oldEnd - oldBegin; }
};

class Aligner {
public:
    // Keeps references, so both symbol lists must outlive the aligner.
    Aligner(const Symbols& newer, const Symbols& older) : m_new(newer), m_old(older) {}

    std::vector<AlignedPair> run()
    {
        align({0, m_new.size(), 0, m_old.size()}, 0);
        // Moves the list out, so an aligner serves for one run.
        return std::move(m_pairs);
    }

private:
    // Appends the pairs of one stretch in rising order; patience calls back into it for the gaps
    // between anchors, one level deeper.
    void align(Range range, int depth)
    {
        // Tail matches are found from the back, so they wait here until the middle is paired and
        // are then appended in reverse.
        std::vector<AlignedPair> suffix;
        while (range.newBegin < range.newEnd && range.oldBegin < range.oldEnd &&
               m_new[range.newBegin] == m_old[range.oldBegin])
            m_pairs.push_back({range.newBegin++, range.oldBegin++});
        while (range.newBegin < range.newEnd && range.oldBegin < range.oldEnd &&
               m_new[range.newEnd - 1] == m_old[range.oldEnd - 1])
            suffix.push_back({--range.newEnd, --range.oldEnd});
        if (range.newSize() > 0 && range.oldSize() > 0) {
            // 300 by 200 items make 60,000 cells and get the table; 300 by 300 make 90,000 and go
            // to patience, or to greedy once eight levels deep or without an anchor.
            if (range.newSize() * range.oldSize() <= kMaxTableCells)
                longestCommonSubsequence(range);
            else if (depth >= kMaxPatienceDepth || !patience(range, depth))
                greedy(range);
        }
        m_pairs.insert(m_pairs.end(), suffix.rbegin(), suffix.rend());
    }

    void longestCommonSubsequence(Range range)
    {
        const std::size_t rows = range.newSize() + 1;
        const std::size_t columns = range.oldSize() + 1;
        // lengths[i][j]: the longest common subsequence of the stretches from i and j to their ends.
        std::vector<std::uint32_t> lengths(rows * columns, 0);
        auto at = [&](std::size_t i, std::size_t j) -> std::uint32_t& { return lengths[i * columns + j]; };
        // Filled from the far corner, since a cell reads its neighbours below and to the right;
        // the spare last row and column stay zero for an empty remainder.
        for (std::size_t i = rows - 1; i-- > 0;) {
            for (std::size_t j = columns - 1; j-- > 0;) {
                at(i, j) = m_new[range.newBegin + i] == m_old[range.oldBegin + j]
                               ? at(i + 1, j + 1) + 1
                               : std::max(at(i + 1, j), at(i, j + 1));
            }
        }
        std::size_t i = 0;
        std::size_t j = 0;
        while (i + 1 < rows && j + 1 < columns) {
            if (m_new[range.newBegin + i] == m_old[range.oldBegin + j]) {
                m_pairs.push_back({range.newBegin + i++, range.oldBegin + j++});
            } else if (at(i + 1, j) >= at(i, j + 1)) {
                // Ties skip the newer item: for newer a, b and older b, a the walk drops the newer
                // a and pairs b with b.
                ++i;
            } else {
                ++j;
            }
        }
    }

    // Anchors on the keys that occur once in each stretch, in the longest run that keeps their
    // order, and aligns the stretches between them; false when there is no such key.
    bool patience(Range range, int depth)
    {
        struct Occurrence {
            std::uint32_t newCount = 0, oldCount = 0;
            std::size_t newAt = 0, oldAt = 0;
        };
        // Keys of the newer stretch alone get an entry; an older key missing here cannot be an
        // anchor and is passed over.
        std::unordered_map<std::uint32_t, Occurrence> occurrences;
        for (std::size_t i = range.newBegin; i < range.newEnd; ++i) {
            Occurrence& occurrence = occurrences[m_new[i]];
            ++occurrence.newCount;
            occurrence.newAt = i;
        }
        for (std::size_t j = range.oldBegin; j < range.oldEnd; ++j) {
            const auto found = occurrences.find(m_old[j]);
            if (found != occurrences.end()) {
                ++found->second.oldCount;
                found->second.oldAt = j;
            }
        }
        // Collected in newer order, which longestIncreasingRun relies on; it then drops pairs that
        // cross others in the older list.
        std::vector<AlignedPair> unique;
        for (std::size_t i = range.newBegin; i < range.newEnd; ++i) {
            const Occurrence& occurrence = occurrences[m_new[i]];
            if (occurrence.newCount == 1 && occurrence.oldCount == 1)
                unique.push_back({i, occurrence.oldAt});
        }
        const std::vector<AlignedPair> anchors = longestIncreasingRun(unique);
        // Nothing has been appended at this point, so the caller can still give the whole stretch
        // to greedy.
        if (anchors.empty())
            return false;
        std::size_t newFrom = range.newBegin;
        std::size_t oldFrom = range.oldBegin;
        for (const AlignedPair& anchor : anchors) {
            // The gap before an anchor is aligned before the anchor is appended, which keeps the
            // shared list in order; an empty gap adds nothing.
            align({newFrom, anchor.newer, oldFrom, anchor.older}, depth + 1);
            m_pairs.push_back(anchor);
            newFrom = anchor.newer + 1;
            oldFrom = anchor.older + 1;
        }
        align({newFrom, range.newEnd, oldFrom, range.oldEnd}, depth + 1);
        return true;
    }

    // The longest subsequence of pairs (ordered by newer) whose older positions increase too.
    static std::vector<AlignedPair> longestIncreasingRun(const std::vector<AlignedPair>& pairs)
    {
        std::vector<std::size_t> tails; // index into pairs of the smallest tail of each run length
        // SIZE_MAX marks a pair that starts a run, and so ends the walk back below.
        std::vector<std::size_t> before(pairs.size(), SIZE_MAX);
        for (std::size_t k = 0; k < pairs.size(); ++k) {
            // The tails rise in older position, so a binary search finds the first one not below
            // this pair. With older positions 5, 2, 3, 9, 4 the 4 replaces the 9 as the tail of
            // length three, and the run read back is 2, 3, 4.
            const auto place =
                std::lower_bound(tails.begin(), tails.end(), pairs[k].older,
                                 [&](std::size_t tail, std::size_t older) { return pairs[tail].older < older; });
            if (place != tails.begin())
                before[k] = *std::prev(place);
            if (place == tails.end())
                tails.push_back(k);
            else
                *place = k;
        }
        std::vector<AlignedPair> run;
        for (std::size_t k = tails.empty() ? SIZE_MAX : tails.back(); k != SIZE_MAX; k = before[k])
            run.push_back(pairs[k]);
        std::reverse(run.begin(), run.end());
        return run;
    }

    // Each newer key takes the first unused older position after the last pair with that key.
    void greedy(Range range)
    {
        // Each queue rises, and a position enters and leaves it at most once, so the pass stays
        // linear. For newer x, y, x and older y, x, x the first x takes 1, which rules out the y
        // at 0, and the second x takes 2.
        std::unordered_map<std::uint32_t, std::deque<std::size_t>> positions;
        for (std::size_t j = range.oldBegin; j < range.oldEnd; ++j)
            positions[m_old[j]].push_back(j);
        std::size_t nextOld = range.oldBegin;
        for (std::size_t i = range.newBegin; i < range.newEnd; ++i) {
            const auto found = positions.find(m_new[i]);
            if (found == positions.end())
                continue;
            std::deque<std::size_t>& queue = found->second;
            // Positions before nextOld would cross a pair already made, for this item and for
            // later ones, so they are dropped for good.
            while (!queue.empty() && queue.front() < nextOld)
                queue.pop_front();
            if (queue.empty())
                continue;
            m_pairs.push_back({i, queue.front()});
            nextOld = queue.front() + 1;
            queue.pop_front();
        }
    }

    const Symbols& m_new;
    const Symbols& m_old;
    std::vector<AlignedPair> m_pairs;
};

} // namespace

std::vector<AlignedPair> alignKeys(const std::vector<std::string>& newer, const std::vector<std::string>& older)
{
    // Equal keys at both ends pair as the alignment pairs them first; only the keys between are
    // numbered and searched.
    std::size_t front = 0;
    while (front < newer.size() && front < older.size() && newer[front] == older[front])
        ++front;
    std::size_t back = 0;
    // Counting front in keeps both ends from claiming the same item: newer a, a against older a
    // gives front 1 and back 0.
    while (front + back < newer.size() && front + back < older.size() &&
           newer[newer.size() - 1 - back] == older[older.size() - 1 - back])
        ++back;
    std::vector<AlignedPair> pairs;
    for (std::size_t k = 0; k < front; ++k)
        pairs.push_back({k, k});
    // front + back exceeds neither size, so these unsigned lengths cannot wrap.
    const std::span<const std::string> newMiddle(newer.data() + front, newer.size() - front - back);
    const std::span<const std::string> oldMiddle(older.data() + front, older.size() - front - back);
    if (!newMiddle.empty() && !oldMiddle.empty()) {
        Symbols newSymbols;
        Symbols oldSymbols;
        newSymbols.reserve(newMiddle.size());
        oldSymbols.reserve(oldMiddle.size());
        intern(newMiddle, oldMiddle, newSymbols, oldSymbols);
        // The aligner counts from the start of the middle: with front 3, its position 2 is
        // position 5 of the list.
        for (const AlignedPair& pair : Aligner(newSymbols, oldSymbols).run())
            pairs.push_back({pair.newer + front, pair.older + front});
    }
    // Counting k down makes the tail rise: with back 2 and ten newer keys, the newer positions are
    // 8, then 9.
    for (std::size_t k = back; k-- > 0;)
        pairs.push_back({newer.size() - 1 - k, older.size() - 1 - k});
    return pairs;
}

} // namespace reelkeep
