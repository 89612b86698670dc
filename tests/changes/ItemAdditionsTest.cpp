/*
 * Checks the lines that announce added items and the decision whether an item is new at all. One
 * table-driven suite picks an element by XPath and passes it to the function its element name
 * selects. The other inserts an element into the newer cut, gathers the UUIDs and ids of both
 * versions and asks whether the element is new. Two plain tests cover markers, judged by name, and
 * effects whose name changed.
 */
#include "ComparisonHarness.h"

#include "changes/walks/ItemAdditions.h"

namespace changestest {
namespace {

using reelkeep::IndexedStringList;
using reelkeep::stringValueArrayForXPath;

// Stands above the case table because objects of one source file are initialised in order of
// definition, and the rows read this string while the table is built.
const std::string kAdditions = "comparison/additions.xml";

// The line the comparison appends for an element of the newer document, by its name.
std::optional<std::string> additionLine(platform::XmlNode element)
{
    const std::string_view name = element.name();
    if (name == "multiclip")
        return reelkeep::multiclipAdditionLine(element);
    if (name == "clipitem")
        return reelkeep::clipAdditionLine(element);
    if (name == "bin")
        return reelkeep::binAdditionLine(element);
    if (name == "generatoritem")
        return reelkeep::generatorAdditionLine(element);
    if (name == "transitionitem")
        return reelkeep::transitionAdditionLine(element);
    if (name == "marker")
        return reelkeep::markerAdditionLine(element);
    if (name == "sequence")
        return reelkeep::sequenceAdditionLine(element);
    if (name == "effect")
        return reelkeep::filterAdditionLine(element);
    // Returning nullopt alone would let a row that expects no line pass for an element with no
    // branch here, so a failure is recorded first.
    ADD_FAILURE() << "no addition line for " << name;
    return std::nullopt;
}

struct AdditionCase {
    std::string description;
    // Usually a fixture path, with edits where the fixture lacks the situation; one row gives the
    // XML text itself instead.
    Version version;
    std::string element;
    std::optional<std::string> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// AdditionCase; a failing case then shows its description.
void PrintTo(const AdditionCase& addition, std::ostream* out) { *out << addition.description; }

// GoogleTest accepts only letters, digits and underscores in case names and needs them to differ.
// "freeze frame" becomes freeze_frame; two descriptions that differ only in spaces or punctuation
// would clash.
std::string additionCaseName(const testing::TestParamInfo<AdditionCase>& info)
{
    std::string name;
    // std::isalnum is undefined for negative values other than EOF, and a plain char may be
    // signed, hence the cast.
    for (char c : info.param.description)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

class AdditionLines : public testing::TestWithParam<AdditionCase> {};

// One row traced: with the file of clip angle-a removed, the multiclip has no media file to name,
// so its line ends in Angles where the unedited fixture gives Camera A.mov. With no name either,
// the colon and what follows it are left out.
TEST_P(AdditionLines, announceTheItem)
{
    const AdditionCase& addition = GetParam();
    const platform::XmlDocument newer = document(addition.version);
    EXPECT_EQ(additionLine(single(newer, addition.element)), addition.expected);
}

// clang-format off
const AdditionCase kAdditionLines[] = {
    {"clip with a media file", {kAdditions}, "//clipitem[@id='with-media']",
     "New video clip Interview 1.mov added for sequence Main at 01:00:00:00"},
    {"subclip named after the clip", {kAdditions}, "//clipitem[@id='subclip']",
     "New video subclip Interview Sub added for sequence Main at 01:00:01:00"},
    {"freeze frame", {kAdditions}, "//clipitem[@id='freeze-frame']",
     "New video freeze frame Still added for sequence Main at 01:00:02:00"},
    {"clip with neither media file nor name", {kAdditions}, "//clipitem[not(@id)]",
     "New video clip added for sequence Main at 01:00:03:00"},
    {"clip inside a multiclip", {kAdditions}, "//clipitem[@id='angle-a']",
     "New audio clip Camera A.mov added to multiclip Angles for sequence Main at 01:00:05:00"},
    {"clip outside any sequence", {kAdditions, {removed("/xmeml/sequence"),
                                               appendedTo("/xmeml", "<clipitem id='loose'><name>Loose</name></clipitem>")}},
     "/xmeml/clipitem", "New clip Loose added"},
    {"multiclip with a media file", {kAdditions}, "//multiclip",
     "New multiclip added at 01:00:05:00 to sequence Main: Camera A.mov"},
    {"multiclip without a media file", {kAdditions, {removed("//clipitem[@id='angle-a']/file")}}, "//multiclip",
     "New multiclip added at 01:00:05:00 to sequence Main: Angles"},
    {"multiclip with neither media file nor name",
     {"<xmeml><sequence><name>Main</name><media><video><track><clipitem><multiclip><angle/></multiclip></clipitem>"
      "</track></video></media></sequence></xmeml>"},
     "//multiclip", "New multiclip added to sequence Main"},
    {"transition", {kAdditions}, "//transitionitem",
     "New transition Cross Dissolve added for sequence Main at 01:00:03:15"},
    {"generator", {kAdditions}, "//generatoritem", "New generator Slug added to sequence Main at 01:00:04:00"},
    {"marker on an audio clip", {kAdditions}, "//marker",
     "New marker Breath added to audio clip Dialog for sequence Main at 01:00:02:00"},
    {"built-in effect", {kAdditions}, "//clipitem[@id='with-media']/filter[1]/effect", std::nullopt},
    {"effect named by a path", {kAdditions}, "//clipitem[@id='with-media']/filter[2]/effect",
     "New filter added for clip Interview: Glow"},
    {"effect of a master clip", {kAdditions}, "/xmeml/clip//effect", "New filter added for clip Master: Color Correction"},
    {"bin", {"comparison/project.xml"}, "//bin", "New bin added: Selects"},
    {"sequence", {"comparison/project.xml"}, "//sequence[@id='sequence-2']", "New sequence added: Trailer"},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(ItemAdditions, AdditionLines, testing::ValuesIn(kAdditionLines), additionCaseName);

// The addition test on an element inserted into the newer version of the cut.
struct NewItemCase {
    std::string description;
    std::string inserted;
    bool isNew;
};

class NewItems : public testing::TestWithParam<NewItemCase> {};

// An unknown id or UUID makes a clip new, but a known id outweighs a new UUID: clipitem-2 with
// CLIP-NEW is expected to be old. The id clipitem%2D9 holds an escaped hyphen, would read
// clipitem-9 once decoded, and is expected not to count as new.
TEST_P(NewItems, areTheItemsTheOlderVersionLacks)
{
    const platform::XmlDocument older = document({"comparison/cut.xml"});
    const platform::XmlDocument newer =
        document({"comparison/cut.xml", {insertedAfter("//generatoritem", GetParam().inserted)}});
    // The query //uuid also reaches UUIDs inside an itemhistory, and //@id the ids of nested file
    // elements, so the lists hold more than the items' own values.
    const IndexedStringList oldUUIDs(stringValueArrayForXPath("//uuid", older));
    const IndexedStringList oldIDs(stringValueArrayForXPath("//@id", older));
    const IndexedStringList newUUIDs(stringValueArrayForXPath("//uuid", newer));
    const IndexedStringList newIDs(stringValueArrayForXPath("//@id", newer));
    // All four lists have one type, so the compiler would not notice a swap: older before newer,
    // UUIDs before ids.
    const reelkeep::ComparisonLists lists{oldUUIDs, oldIDs, newUUIDs, newIDs};

    // Takes the first element behind the generator, which is the inserted one because the edit
    // puts it directly there.
    EXPECT_EQ(reelkeep::isNewItem(single(newer, "//generatoritem/following-sibling::*[1]"), lists), GetParam().isNew);
}

// clang-format off
const NewItemCase kNewItems[] = {
    {"new id", "<clipitem id='clipitem-9'/>", true},
    {"id of the older version", "<clipitem id='clipitem-2'><uuid>CLIP-NEW</uuid></clipitem>", false},
    {"id of its file", "<clipitem><file id='file-9'/></clipitem>", true},
    {"id that changes when decoded", "<clipitem id='clipitem%2D9'/>", false},
    {"new UUID", "<clipitem><uuid>CLIP-NEW</uuid></clipitem>", true},
    {"UUID of the older version", "<clipitem><uuid>CLIP-CUTAWAY</uuid></clipitem>", false},
    {"former UUID of the older version",
     "<clipitem><uuid>CLIP-NEW</uuid><itemhistory><uuid>CLIP-CUTAWAY</uuid></itemhistory></clipitem>", false},
    {"new UUID of a bin", "<bin><uuid>BIN-NEW</uuid></bin>", true},
    {"new UUID of an element not known by UUID", "<generatoritem><uuid>GENERATOR-NEW</uuid></generatoritem>", false},
    {"neither id nor UUID", "<clipitem><name>Nameless</name></clipitem>", false},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(ItemAdditions, NewItems, testing::ValuesIn(kNewItems),
                         [](const testing::TestParamInfo<NewItemCase>& info) {
                             std::string name;
                             for (char c : info.param.description)
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST(ItemAdditions, aMarkerIsNewWhenNoOlderMarkerHasItsDecodedName)
{
    const IndexedStringList oldMarkerNames(std::vector<std::string>{"Intro"});
    // %6F is the escaped letter o, so the second name equals Intro once decoded. The fourth marker
    // has no name and is expected to be new.
    const platform::XmlDocument markers = parsed(
        "<markers><marker><name>Intro</name></marker><marker><name>Intr%6F</name></marker><marker><name>Outro</name>"
        "</marker><marker/></markers>");
    const std::vector<platform::XmlNode> nodes = markers.rootElement().children();

    EXPECT_FALSE(reelkeep::isNewMarker(nodes[0], oldMarkerNames));
    EXPECT_FALSE(reelkeep::isNewMarker(nodes[1], oldMarkerNames));
    EXPECT_TRUE(reelkeep::isNewMarker(nodes[2], oldMarkerNames));
    EXPECT_TRUE(reelkeep::isNewMarker(nodes[3], oldMarkerNames));
}

TEST(ItemAdditions, aRenamedEffectIsANewFilterUnlessBuiltInOrAGenerator)
{
    const platform::XmlDocument cut = document({"comparison/cut.xml"});
    const platform::XmlNode filterName = single(cut, "//clipitem[@id='clipitem-1']//effect/name");
    const platform::XmlNode generatorEffectName = single(cut, "//generatoritem/effect/name");

    EXPECT_EQ(reelkeep::effectNameChangeLine(filterName, "Stylize/Glow"), "New filter added: Stylize/Glow");
    // Without a slash the new name is taken for a built-in effect, which gives no line.
    EXPECT_EQ(reelkeep::effectNameChangeLine(filterName, "Drop Shadow"), std::nullopt);
    // For a generator the line carries Slug, not the name Text that was passed in.
    EXPECT_EQ(reelkeep::effectNameChangeLine(generatorEffectName, "Text"), "New generator added: Slug");
}

} // namespace
} // namespace changestest
