/*
 * Checks the small helpers the comparison is built on: reading names, ids and UUIDs of items,
 * stepping through documents, querying string values, converting text and choosing an icon for a
 * line. Tests on nodes parse a short document and address its elements by position or name; the
 * others feed in plain values. No state passes between tests. Many expectations fix what comes
 * back when nothing is found: nullopt, an empty node or an empty list.
 */
#include "WordingHarness.h"

#include "platform/text/IntegerValue.h"
#include "changes/wording/NodeHelpers.h"

namespace changestest {
namespace {

using platform::XmlNode;

TEST(NodeIdentity, namesComeFromTheItemThenItsContentThenItsId)
{
    const platform::XmlDocument document = parsed(R"(<x>
        <clipitem id="c1"><name>Interview%201</name><file id="f1"><name>File</name></file></clipitem>
        <clipitem id="c%202"><file id="f%202"><name>Interview.mov</name></file></clipitem>
        <clipitem id="c3"/>
        <clipitem><file><uuid>U</uuid></file></clipitem>
        <clipitem><name>Spor i sn%C3%B8</name></clipitem>
        <clipitem><name>Spor i snø 100%</name></clipitem>
    </x>)");
    const std::vector<XmlNode> clips = document.rootElement().children();

    // The clip's own name wins over that of its file, and %20 is decoded to a space. The next
    // clips drop one source at a time: the file's name, then the id, then nothing.
    EXPECT_EQ(reelkeep::nameForNode(clips[0]), "Interview 1");
    EXPECT_EQ(reelkeep::nameForNode(clips[1]), "Interview.mov");
    EXPECT_EQ(reelkeep::nameForNode(clips[2]), "c3");
    EXPECT_EQ(reelkeep::nameForNode(clips[3]), std::nullopt);
    // The escapes spell the UTF-8 bytes of ø, yet the name is expected unchanged, unlike the %20
    // above.
    EXPECT_EQ(reelkeep::nameForNode(clips[4]), "Spor i sn%C3%B8");
    // A percent sign with no hexadecimal digits behind it must not spoil the name.
    EXPECT_EQ(reelkeep::nameForNode(clips[5]), "Spor i snø 100%");
    EXPECT_EQ(reelkeep::nameForNode(XmlNode()), std::nullopt);

    EXPECT_EQ(reelkeep::idForNode(clips[0]), "c1");
    // Ids are decoded too: c%202 becomes "c 2". A caller that matches them against raw attribute
    // values has to allow for that.
    EXPECT_EQ(reelkeep::idForNode(clips[1]), "c 2");
    EXPECT_EQ(reelkeep::idForNode(clips[3]), std::nullopt);
    // The clip has no UUID of its own, so the one of its file is taken.
    EXPECT_EQ(reelkeep::uuidForNode(clips[3]), "U");
    EXPECT_EQ(reelkeep::uuidForNode(clips[0]), std::nullopt);
}

TEST(NodeIdentity, uuidHistoryPrefersTheItemsOwnHistory)
{
    const platform::XmlDocument document = parsed(R"(<x>
        <sequence><uuid>NOW</uuid><itemhistory><uuid>BEFORE</uuid><uuid>EARLIER</uuid></itemhistory>
          <clipitem><itemhistory><uuid>CLIP-BEFORE</uuid></itemhistory></clipitem></sequence>
        <sequence><clipitem><itemhistory><uuid>A</uuid></itemhistory></clipitem>
          <clipitem><itemhistory><uuid></uuid></itemhistory></clipitem>
          <clipitem><itemhistory><uuid>B</uuid></itemhistory></clipitem></sequence>
        <sequence><uuid>ONLY</uuid></sequence>
    </x>)");
    const std::vector<XmlNode> sequences = document.rootElement().children();
    // Of the sequence's own history just the first entry is taken; EARLIER and the history of the
    // nested clip are left out.
    EXPECT_EQ(reelkeep::uuidHistoryForNode(sequences[0]), std::vector<std::string>{"BEFORE"});
    // Without a history of its own, the sequence gives those of the clips inside it, in document
    // order and without the empty one.
    EXPECT_EQ(reelkeep::uuidHistoryForNode(sequences[1]), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(reelkeep::uuidHistoryForNode(sequences[2]).empty());
}

TEST(NodeIdentity, kindWordIsTheCapitalisedElementName)
{
    const platform::XmlDocument document = parsed("<x><clipitem/><sequence/><generatoritem/><BIN/></x>");
    std::vector<std::string> kinds;
    for (XmlNode node : document.rootElement().children())
        kinds.push_back(reelkeep::typeOfNode(node));
    // "clipitem" is shortened to Clip while "generatoritem" keeps its ending, and BIN shows that
    // the letters after the first are lower-cased.
    EXPECT_EQ(kinds, (std::vector<std::string>{"Clip", "Sequence", "Generatoritem", "Bin"}));
}

TEST(NodeWalk, parentWithNameNeverCountsTheNodeItself)
{
    const platform::XmlDocument document =
        parsed("<xmeml><sequence><media><sequence><name>Inner</name></sequence></media></sequence></xmeml>");
    const XmlNode outer = document.rootElement().firstChild();
    const XmlNode inner = outer.firstDescendantNamed("sequence");
    EXPECT_EQ(reelkeep::nodeParentWithName(outer, "sequence"), XmlNode());
    EXPECT_EQ(reelkeep::nodeParentWithName(inner, "sequence"), outer);
    // Starts at the text inside the name element; the nearest enclosing sequence is returned, not
    // the outermost.
    EXPECT_EQ(reelkeep::nodeParentWithName(inner.firstChild().firstChild(), "sequence"), inner);
    EXPECT_EQ(reelkeep::nodeParentWithName(inner, "bin"), XmlNode());
}

TEST(NodeWalk, nextSiblingClimbsUntilAnAncestorHasOne)
{
    const platform::XmlDocument document = parsed("<a><b><c><d/></c></b><e/></a>");
    const XmlNode d = document.rootElement().firstDescendantNamed("d");
    const XmlNode e = document.rootElement().firstChildNamed("e");
    // d and c have no next sibling, so the search climbs to b, whose next sibling is e. From e it
    // climbs to the root and finds nothing.
    EXPECT_EQ(reelkeep::nextSiblingForNode(d), e);
    EXPECT_EQ(reelkeep::nextSiblingForNode(e), XmlNode());
    EXPECT_EQ(reelkeep::nextSiblingForNode(XmlNode()), XmlNode());
}

TEST(NodeWalk, nextBaseNodeRealignsTheOlderWalk)
{
    // The older walk stands on a, whose next sibling is b and whose parent's next sibling is c.
    // The newer document is flat, so the names match but the depths do not, and z is found there
    // alone.
    const platform::XmlDocument older = parsed("<x><p><a>1</a><b/></p><c/><n/></x>");
    const platform::XmlDocument newer = parsed("<x><a/><b/><c/><z/></x>");
    const XmlNode a = older.rootElement().firstDescendantNamed("a");
    const XmlNode b = older.rootElement().firstDescendantNamed("b");
    const XmlNode c = older.rootElement().firstChildNamed("c");
    const auto newNamed = [&](std::string_view name) { return newer.rootElement().firstChildNamed(name); };

    // Same name: hold at base (the node before it).
    EXPECT_EQ(reelkeep::nextBaseNode(a, newNamed("a")), a.previousNode());
    // The next sibling carries the new name: go on after it.
    EXPECT_EQ(reelkeep::nextBaseNode(a, newNamed("b")), b);
    // The parent's next sibling carries it.
    EXPECT_EQ(reelkeep::nextBaseNode(a, newNamed("c")), c);
    // Nothing near matches: hold at base.
    EXPECT_EQ(reelkeep::nextBaseNode(a, newNamed("z")), a.previousNode());
}

TEST(NodeQueries, stringValuesKeepOrderDuplicatesAndEmptyValues)
{
    const platform::XmlDocument document = parsed(
        "<x id='1'><uuid>A</uuid><y id='2'><uuid/><uuid>A</uuid></y><marker><name>M</name><name>N</name></marker></x>");
    EXPECT_EQ(reelkeep::stringValueArrayForXPath("//uuid", document), (std::vector<std::string>{"A", "", "A"}));
    EXPECT_EQ(reelkeep::stringValueArrayForXPath("//@id", document), (std::vector<std::string>{"1", "2"}));
    // The [1] applies within each marker, so the second name N is left out.
    EXPECT_EQ(reelkeep::stringValueArrayForXPath("//marker/name[1]", document), std::vector<std::string>{"M"});
    // A query that cannot be parsed gives an empty list, which a caller cannot tell from no match.
    EXPECT_TRUE(reelkeep::stringValueArrayForXPath("//[", document).empty());
}

TEST(IndexedStringList, answersMembershipAfterCopyAndMove)
{
    // Standard libraries commonly keep a short string inside the string object and a long one on
    // the heap. An index that pointed into the strings could therefore fail for one and work for
    // the other after a copy or move, so both lengths are tried.
    reelkeep::IndexedStringList list(std::vector<std::string>{"short", "a longer value than any small string"});
    const reelkeep::IndexedStringList copy = list;
    const reelkeep::IndexedStringList moved = std::move(list);
    for (const reelkeep::IndexedStringList* each : {&copy, &moved}) {
        EXPECT_TRUE(each->contains("short"));
        EXPECT_TRUE(each->contains("a longer value than any small string"));
        EXPECT_FALSE(each->contains("other"));
    }
}

TEST(IntegerValue, readsTheLeadingSignedNumberClampedTo32Bits)
{
    // Reading skips leading blanks and stops at the first character that is no digit, so " -7
    // frames" gives -7 and "12.9" gives 12; text without a number gives 0. The lowest value is
    // written as a subtraction because 2147483648 does not fit a 32-bit int.
    const std::vector<std::pair<std::string, std::int32_t>> cases{
        {"25", 25}, {" -7 frames", -7},          {"+5", 5},    {"frames", 0},
        {"", 0},    {"99999999999", 2147483647}, {"12.9", 12}, {"-99999999999", -2147483647 - 1},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(reelkeep::integerValue(text), value) << text;
}

TEST(TextCase, firstLetterIsUpperCasedAndTheRestKept)
{
    EXPECT_EQ(reelkeep::capitalizeFirstLetter(""), "");
    EXPECT_EQ(reelkeep::capitalizeFirstLetter("r"), "R");
    EXPECT_EQ(reelkeep::capitalizeFirstLetter("rotation"), "Rotation");
    EXPECT_EQ(reelkeep::capitalizeFirstLetter("pixelAspect ratio"), "PixelAspect ratio");
    // ø takes two bytes in UTF-8, so upper-casing the first byte alone would not do.
    EXPECT_EQ(reelkeep::capitalizeFirstLetter("ønske"), "Ønske");
    // Unlike capitalizeFirstLetter, this one also lower-cases the rest of each word.
    EXPECT_EQ(reelkeep::capitalizedWords("gENERATOR item"), "Generator Item");
}

TEST(ChangeIcons, firstKeyWordFoundDecides)
{
    // The order of the key words matters because one line can hold several. "Clip Combined
    // removed" gives bin.png, since "bin" occurs inside Combined and is found before "clip"; an
    // out point line likewise gets its own icon though it mentions a clip.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases{
        {"Out Point of clip A changed", "outpoint.png"},
        {"In Point of clip A changed", "inpoint.png"},
        {"New generator Slug added", "filter.png"},
        {"Clip Combined removed", "bin.png"},
        {"Marker M added", "marker.png"},
        {"New transition Cross Dissolve added", "filter.png"},
        {"New video subclip added", "subclip.png"},
        {"New multiclip added", "multiclip.png"},
        {"Sequence Main removed", "sequence.png"},
        {"Rotation changed to 90", std::nullopt},
    };
    for (const auto& [line, icon] : cases)
        EXPECT_EQ(reelkeep::iconFilenameForString(line), icon) << line;

    const auto project = reelkeep::iconForString("Backup type changed to Project");
    // Stops the test here if the icon is absent or of the other kind; std::get below would throw.
    ASSERT_TRUE(project && std::holds_alternative<reelkeep::FileTypeIcon>(*project));
    EXPECT_EQ(std::get<reelkeep::FileTypeIcon>(*project).fileType, "fcp");
    EXPECT_EQ(std::get<reelkeep::FileTypeIcon>(*project).size, 16);
    const auto clip = reelkeep::iconForString("Clip Interview removed");
    ASSERT_TRUE(clip && std::holds_alternative<reelkeep::ResourceIcon>(*clip));
    EXPECT_EQ(std::get<reelkeep::ResourceIcon>(*clip).fileName, "clip.png");
    EXPECT_EQ(reelkeep::iconForString("No change"), std::nullopt);
}

TEST(UuidDict, addsEachUuidOncePerKind)
{
    reelkeep::UuidDictionary dict;
    reelkeep::uuidDict(dict, "A", "clip");
    reelkeep::uuidDict(dict, "B", "clip");
    // The inner call hands back the same dictionary, so calls can be nested. The second A for
    // "clip" adds nothing, while A under "sequence" is a separate entry.
    reelkeep::uuidDict(reelkeep::uuidDict(dict, "A", "clip"), "A", "sequence");
    EXPECT_EQ(dict, (reelkeep::UuidDictionary{{"clip", {"A", "B"}}, {"sequence", {"A"}}}));
}

} // namespace
} // namespace changestest
