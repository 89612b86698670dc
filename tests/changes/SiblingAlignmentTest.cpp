/*
 * Checks how two lists of keys are paired in order, and how a settings dictionary selects the
 * comparison method. Short lists are spelled as letters and compared with exact index pairs; lists
 * of 20,000 keys are checked by the number of pairs and by their order, since writing the pairs
 * out would be impractical. The settings table at the end stands apart from the alignment tests.
 */
#include "changes/changelist/ComparisonMethod.h"
#include "changes/pairing/SiblingAlignment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using reelkeep::AlignedPair;
using reelkeep::alignKeys;
using Keys = std::vector<std::string>;
using Pairs = std::vector<AlignedPair>;

Keys split(const std::string& letters)
{
    Keys keys;
    for (char letter : letters)
        keys.emplace_back(1, letter);
    return keys;
}

struct AlignmentCase {
    std::string description;
    std::string newer;
    std::string older;
    // Index pairs, newer first: for "abxc" against "abc" the last is {3, 2}, because c is at 3 in
    // the newer list and at 2 in the older.
    Pairs expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// AlignmentCase.
void PrintTo(const AlignmentCase& alignment, std::ostream* out) { *out << alignment.description; }

class SiblingAlignment : public testing::TestWithParam<AlignmentCase> {};

TEST_P(SiblingAlignment, pairsTheLongestRunOfEqualKeysInOrder)
{
    EXPECT_EQ(alignKeys(split(GetParam().newer), split(GetParam().older)), GetParam().expected);
}

// clang-format off
const AlignmentCase kAlignments[] = {
    {"equal lists", "abc", "abc", {{0, 0}, {1, 1}, {2, 2}}},
    {"an insertion costs only itself", "abxc", "abc", {{0, 0}, {1, 1}, {3, 2}}},
    {"a removal costs only itself", "ac", "abc", {{0, 0}, {1, 2}}},
    {"a replaced key is unmatched on both sides", "axc", "abc", {{0, 0}, {2, 2}}},
    {"repeated keys pair in order", "aab", "aaab", {{0, 0}, {1, 1}, {2, 3}}},
    {"a moved key keeps the longer run", "bcda", "abcd", {{0, 1}, {1, 2}, {2, 3}}},
    {"nothing in common", "xyz", "abc", {}},
    {"an empty side", "", "abc", {}},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(Lists, SiblingAlignment, testing::ValuesIn(kAlignments),
                         [](const testing::TestParamInfo<AlignmentCase>& info) {
                             // Test names may hold letters, digits and underscores, so "an empty
                             // side" becomes an_empty_side. Descriptions must still differ after
                             // this replacement.
                             std::string name;
                             for (char c : info.param.description)
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

Keys numbered(int count, const std::string& prefix)
{
    Keys keys;
    for (int k = 0; k < count; ++k)
        keys.push_back(prefix + std::to_string(k));
    return keys;
}

// Looks for two neighbours where either index fails to grow, so a repeated index counts as a
// failure too. Empty and one-element lists pass.
bool increasing(const Pairs& pairs)
{
    return std::adjacent_find(pairs.begin(), pairs.end(), [](const AlignedPair& a, const AlignedPair& b) {
               return a.newer >= b.newer || a.older >= b.older;
           }) == pairs.end();
}

// A track of 20,000 clips: too long for a full table, so the stretches are anchored on the keys that
// occur once; the result is still the best one where such anchors exist.
TEST(SiblingAlignmentOfLongLists, clipsRemovedAndAddedInALongTrackCostOnlyThemselves)
{
    Keys older = numbered(20000, "clip ");
    Keys newer = older;
    // The later position is erased first, so that 5000 still means the original clip 5000. That
    // leaves 19,998 of the older keys, and the inserted one has no partner, hence the expected
    // count.
    newer.erase(newer.begin() + 15000);
    newer.erase(newer.begin() + 5000);
    newer.insert(newer.begin() + 10000, "new clip");
    const Pairs pairs = alignKeys(newer, older);
    EXPECT_EQ(pairs.size(), 19998u);
    EXPECT_TRUE(increasing(pairs));
}

TEST(SiblingAlignmentOfLongLists, listsWithoutUniqueKeysFallBackToAnInOrderMatch)
{
    // The same few keys over and over, shifted: nothing occurs once, nothing is a common prefix.
    Keys older;
    Keys newer;
    for (int k = 0; k < 20000; ++k) {
        older.push_back(std::to_string(k % 3));
        newer.push_back(std::to_string((k + 1) % 3));
    }
    // Each newer key k equals the older key k + 1, so 19,999 pairs are possible; the bound lets
    // the fallback miss up to nine of them.
    const Pairs pairs = alignKeys(newer, older);
    EXPECT_GE(pairs.size(), 19990u);
    EXPECT_TRUE(increasing(pairs));

    // Reversed: every key unique, in the opposite order; one pair is all that keeps the order.
    Keys reversed = numbered(20000, "clip ");
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(alignKeys(reversed, numbered(20000, "clip ")).size(), 1u);
}

struct MethodSetting {
    std::optional<platform::PlistDictionary> settings;
    reelkeep::ComparisonMethod expected;
};

TEST(ComparisonMethodSetting, theAlignedComparisonUnlessTheSettingAsksForTheDesignedWalk)
{
    using reelkeep::ComparisonMethod;
    // The value must be exactly the string "designed": a capital letter, a number, an absent key
    // and absent settings each give Aligned.
    const MethodSetting cases[] = {
        {std::nullopt, ComparisonMethod::Aligned},
        {platform::PlistDictionary{}, ComparisonMethod::Aligned},
        {platform::PlistDictionary{{"comparisonWalk", "designed"}}, ComparisonMethod::Designed},
        {platform::PlistDictionary{{"comparisonWalk", "aligned"}}, ComparisonMethod::Aligned},
        {platform::PlistDictionary{{"comparisonWalk", "Designed"}}, ComparisonMethod::Aligned},
        {platform::PlistDictionary{{"comparisonWalk", 1}}, ComparisonMethod::Aligned},
    };
    for (const MethodSetting& setting : cases)
        EXPECT_EQ(reelkeep::comparisonMethodFromSettings(setting.settings), setting.expected);
}

} // namespace
