/*
 * Checks the lines for items that the older document has and the newer one lacks. The tests write
 * both versions as XML text; a helper parses them, collects their UUIDs and ids and starts the
 * removal walk. Most older versions are the shared newer one with items added, so the expected
 * lines can come from those items alone.
 */
#include "ComparisonHarness.h"

#include "changes/walks/ItemRemovals.h"

namespace changestest {
namespace {

using reelkeep::IndexedStringList;
using reelkeep::stringValueArrayForXPath;

// The walk gets the older document itself, but knows the newer one only through its two lists.
Lines removals(const std::string& olderXml, const std::string& newerXml)
{
    const platform::XmlDocument older = parsed(olderXml);
    const platform::XmlDocument newer = parsed(newerXml);
    const IndexedStringList oldUUIDs(stringValueArrayForXPath("//uuid", older));
    const IndexedStringList oldIDs(stringValueArrayForXPath("//@id", older));
    const IndexedStringList newUUIDs(stringValueArrayForXPath("//uuid", newer));
    const IndexedStringList newIDs(stringValueArrayForXPath("//@id", newer));
    return reelkeep::removalLines(older, {oldUUIDs, oldIDs, newUUIDs, newIDs});
}

// Must keep the same id and UUID as the sequence in olderWith, or the sequence itself would be
// reported as removed.
const std::string kNewer = "<xmeml><sequence id='s'><uuid>S</uuid><name>Main</name></sequence></xmeml>";

std::string olderWith(const std::string& items)
{
    return "<xmeml><sequence id='s'><uuid>S</uuid><name>Main</name>" + items + "</sequence></xmeml>";
}

TEST(ItemRemovals, uuidsAndIdsFromTheFilesAreComparedAsTheyStand)
{
    // Quotes and apostrophes, and text that would change a query built around it.
    EXPECT_EQ(
        removals(olderWith("<clipitem><uuid>He said \"cut\", it's done</uuid><name>Quoted</name></clipitem>"), kNewer),
        Lines{"Clip Quoted removed"});
    EXPECT_EQ(removals(olderWith("<clipitem><uuid>\"] | //sequence | //uuid[text()=\"</uuid><name>Sneaky</name>"
                                 "</clipitem>"),
                       kNewer),
              Lines{"Clip Sneaky removed"});
    // The parser turns &quot; into a quotation mark, so this id holds both kinds of quote, which
    // no single XPath 1.0 string literal can contain.
    EXPECT_EQ(removals(olderWith("<clipitem id=\"clip&quot;1'\"><name>Quoted id</name></clipitem>"), kNewer),
              Lines{"Clip Quoted id removed"});
}

TEST(ItemRemovals, uuidLinesComeBeforeIdLinesEachInTheOrderOfTheOlderLists)
{
    const std::string older = olderWith("<clipitem id='by-id'><name>First by id</name></clipitem>"
                                        "<bin><uuid>B</uuid><name>Selects</name></bin>"
                                        "<clipitem id='both'><uuid>C</uuid><name>Both</name></clipitem>"
                                        "<clipitem><uuid>C</uuid><name>Same UUID</name></clipitem>");
    // UUID C stands twice in the older list and both times leads to the first item that carries
    // it, hence Both twice and no line for Same UUID. The id "both" adds no third line, as its
    // item has a UUID.
    EXPECT_EQ(removals(older, kNewer),
              (Lines{"Bin Selects removed", "Clip Both removed", "Clip Both removed", "Clip First by id removed"}));
}

TEST(ItemRemovals, aUUIDFirstMetAsAFormerUUIDGivesNoLine)
{
    // In document order GONE is met first inside the itemhistory of a clip that survives as NOW,
    // so the later clip with that UUID is not reported.
    const std::string older = olderWith("<clipitem><uuid>NOW</uuid><itemhistory><uuid>GONE</uuid></itemhistory>"
                                        "<name>Renamed</name></clipitem><clipitem><uuid>GONE</uuid><name>Old</name>"
                                        "</clipitem>");
    const std::string newer = olderWith("<clipitem><uuid>NOW</uuid><name>Renamed</name></clipitem>");
    EXPECT_EQ(removals(older, newer), Lines{});
}

TEST(ItemRemovals, itemsStillPresentGiveNoLine)
{
    EXPECT_EQ(removals(kNewer, kNewer), Lines{});
    EXPECT_EQ(removals(olderWith("<clipitem id='c'><uuid>C</uuid><name>Kept</name></clipitem>"),
                       olderWith("<clipitem id='c'><uuid>C</uuid><name>Kept</name></clipitem>")),
              Lines{});
}

} // namespace
} // namespace changestest
