/*
 * Checks the XML layer and the node helpers built on it by setting one route against another: a
 * hand-written walk against the XPath query it stands for, a written path against the node it
 * leads back to, a cached expression against a fresh compile. The inputs are small literal
 * documents, the timeline fixture and the real exports in the samples folder. Each test parses its
 * own documents, and the tests that read the samples are skipped, or fail under CI, when the
 * folder is missing.
 */
#include "WordingHarness.h"

#include "TestPaths.h"
#include "changes/nodes/NodePaths.h"
#include "changes/nodes/NodeQueries.h"
#include "platform/xml/XmlXPath.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace changestest {
namespace {

namespace fs = std::filesystem;
using platform::Result;
using platform::XmlDocument;
using platform::XmlNode;

// Follows nextNode() until it returns an empty node. Elements are listed by name and the other
// nodes by their text in single quotes, so <b>one</b> gives b, 'one'.
std::vector<std::string> walkFrom(XmlNode node)
{
    std::vector<std::string> visited;
    for (; node; node = node.nextNode())
        visited.push_back(node.isElement() ? std::string(node.name()) : "'" + node.stringValue() + "'");
    return visited;
}

TEST(XmlDocument, malformedMarkupIsRejectedUnlessRepairIsAsked)
{
    // The name element is still open when </sequence> arrives. Without repair that must fail, with
    // the line number in the reason.
    const std::string broken = "<xmeml><sequence><name>Main</sequence></xmeml>";
    const Result<XmlDocument> refused = XmlDocument::parse(broken, {});
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.failure().text().find("line 1"), std::string::npos) << refused.failure().text();

    Result<XmlDocument> repaired = XmlDocument::parse(broken, {.repairMalformedMarkup = true});
    ASSERT_TRUE(repaired);
    EXPECT_EQ(repaired->rootElement().xpath(), "/xmeml[1]");

    // Repair needs some markup to work on: empty input has no root element to save, so it still
    // fails, and with a reason.
    const Result<XmlDocument> empty = XmlDocument::parse("", {.repairMalformedMarkup = true});
    ASSERT_FALSE(empty);
    EXPECT_FALSE(empty.failure().text().empty());
}

TEST(XmlDocument, blankTextIsDroppedOnlyWhenAsked)
{
    // The root holds b and c with blank text before, between and after them: five children, or two
    // once the blanks go. The byte order mark and the CRLF line ends must not disturb the parse.
    const std::string xml = "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<a>\r\n  <b> x </b>\r\n  <c/>\r\n</a>\r\n";
    EXPECT_EQ(XmlDocument::parse(xml, {})->rootElement().childCount(), 5u);
    const Result<XmlDocument> dropped = XmlDocument::parse(xml, {.dropBlankText = true});
    EXPECT_EQ(dropped->rootElement().childCount(), 2u);
    // Text that is not blank keeps its spaces.
    EXPECT_EQ(dropped->rootElement().firstChild().stringValue(), " x ");
}

TEST(XmlDocument, movingLeavesTheSourceEmpty)
{
    Result<XmlDocument> document = XmlDocument::parse("<a/>", {});
    XmlDocument moved = std::move(*document);
    // The Result still holds the moved-from document, which must answer with an empty node and not
    // with one that the new owner has taken over.
    EXPECT_FALSE(document->rootElement());
    EXPECT_EQ(moved.rootElement().name(), "a");
}

TEST(XmlNode, walksElementsAndTextInDocumentOrder)
{
    const XmlDocument document = parsed("<!DOCTYPE a><a id='1'><b>one<!-- note --><c>two</c></b><?pi x?><d/>three</a>");
    const XmlNode root = document.rootElement();
    // The document type, the comment and the processing instruction are stepped over, so they
    // appear in neither direction.
    EXPECT_EQ(walkFrom(root), (std::vector<std::string>{"a", "b", "'one'", "c", "'two'", "d", "'three'"}));

    std::vector<std::string> backwards;
    XmlNode last = root;
    while (last.nextNode())
        last = last.nextNode();
    // The walk back goes on from the root to the document node, which would add an eighth entry if
    // the loop did not stop there.
    for (XmlNode node = last; node && node != document.node(); node = node.previousNode())
        backwards.push_back(node.isElement() ? std::string(node.name()) : "'" + node.stringValue() + "'");
    EXPECT_EQ(backwards, (std::vector<std::string>{"'three'", "d", "'two'", "c", "'one'", "b", "a"}));

    // Above the root element is the document, whose next node is the root again.
    EXPECT_EQ(root.previousNode(), document.node());
    EXPECT_EQ(root.parent(), document.node());
    EXPECT_EQ(document.node().nextNode(), root);
    EXPECT_EQ(root.stringValue(), "onetwothree");
    EXPECT_EQ(root.children().size(), 3u);
    EXPECT_EQ(root.attributeNamed("id").stringValue(), "1");
    // An attribute is reached by name only and is no part of the walk, so nothing follows it.
    EXPECT_EQ(root.attributeNamed("id").nextNode(), XmlNode());
}

TEST(XmlNode, xpathCountsSameNamedSiblings)
{
    const XmlDocument document = parsed("<x><s/><t/><s><n>a</n><n>b</n></s></x>");
    const XmlNode second = document.rootElement().children()[2];
    // Only siblings of the same name count: the t between the two s elements leaves the second one
    // at s[2], not s[3].
    EXPECT_EQ(second.xpath(), "/x[1]/s[2]");
    EXPECT_EQ(second.children()[1].xpath(), "/x[1]/s[2]/n[2]");
    EXPECT_EQ(second.children()[1].firstChild().xpath(), "/x[1]/s[2]/n[2]/text()[1]");
    EXPECT_EQ(document.node().nodesForXPath(second.children()[1].xpath()).nodes,
              std::vector<XmlNode>{second.children()[1]});
}

// The walks gather what the queries select, on every real export and where namespaces, an id under a
// prefix or markers inside markers would tell them apart.
TEST(NodeQueries, walksGatherWhatTheQueriesSelect)
{
    // In XPath an unprefixed name matches only what is in no namespace. So p:uuid and p:id must be
    // passed over, and under the default namespace of the second text //uuid finds nothing while
    // //@id still finds 1, because a default namespace does not apply to attributes.
    std::vector<std::string> texts = {
        "<x id='1'><uuid>a</uuid><p:uuid xmlns:p='urn:p'>b</p:uuid><y xmlns:p='urn:p' p:id='2' id='3'>"
        "<uuid><b>c</b>d</uuid></y><z p:id='4' xmlns:p='urn:p'/><uuid/></x>",
        "<x xmlns='urn:d' id='1'><uuid>a</uuid></x>",
        "<marker><comment/><marker><name>inner</name></marker><p:name xmlns:p='urn:p'>no</p:name>"
        "<name>outer <b>bold</b></name><name>second</name></marker>",
        "<x><marker/><marker><name/></marker><q:marker xmlns:q='urn:q'><name>no</name></q:marker>"
        "<y xmlns='urn:d'><marker><name>no</name></marker></y></x>",
    };
    const fs::path samples = testpaths::xmemlSamplesDir();
    REQUIRE_SAMPLE(samples);
    for (const fs::directory_entry& entry : fs::directory_iterator(samples)) {
        if (entry.path().extension() == ".xml") {
            std::ifstream in(entry.path(), std::ios::binary);
            texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    for (const std::string& text : texts) {
        const Result<XmlDocument> document = XmlDocument::parse(text, {.dropBlankText = true});
        ASSERT_TRUE(document);
        const reelkeep::IdentityValues values = reelkeep::uuidAndIDValues(*document);
        EXPECT_EQ(values.uuids, reelkeep::stringValueArrayForXPath("//uuid", *document)) << text.substr(0, 200);
        EXPECT_EQ(values.ids, reelkeep::stringValueArrayForXPath("//@id", *document)) << text.substr(0, 200);
        // In the order of their markers rather than of the names themselves.
        std::vector<std::string> markerNames = reelkeep::markerNameValues(*document);
        std::vector<std::string> selected = reelkeep::stringValueArrayForXPath("//marker/name[1]", *document);
        // The third text shows why both lists are sorted: by marker the outer one comes first
        // ("outer bold", "inner"), but in the document the inner name stands before the outer.
        std::sort(markerNames.begin(), markerNames.end());
        std::sort(selected.begin(), selected.end());
        EXPECT_EQ(markerNames, selected) << text.substr(0, 200);
    }
}

// The paths a comparison logs, numbered once per parent, are those the node itself writes: for every
// node of a timeline, for texts among elements and comments, and for attributes.
TEST(NodePaths, writeWhatTheNodeWrites)
{
    const XmlDocument timeline = parsed(fixtureText("timeline.xml"));
    const XmlDocument mixed = parsed("<x>a<s/><!-- c -->b<s>t</s><![CDATA[d]]><t/><s/></x>");
    // Siblings near the front are counted, those of a long list numbered: both, asked in either order.
    std::string longList = "<x>";
    // Gives x 120 children, with s, text and u each numbered 1 to 40. The s inside each u has
    // another parent, so its count starts again at 1.
    for (int k = 0; k < 40; ++k)
        longList += "<s/>t<u><s/></u>";
    const XmlDocument siblings = parsed(longList + "</x>");
    for (const XmlDocument* document : {&timeline, &mixed, &siblings}) {
        // One object is asked from front to back and the other from back to front, since a path
        // must not depend on which nodes were asked about before.
        reelkeep::NodePaths paths;
        reelkeep::NodePaths backwards;
        std::vector<XmlNode> inOrder;
        for (XmlNode node = document->node(); node; node = node.nextNode())
            inOrder.push_back(node);
        for (const XmlNode& node : inOrder)
            EXPECT_EQ(paths.xpath(node), node.xpath());
        for (auto node = inOrder.rbegin(); node != inOrder.rend(); ++node)
            EXPECT_EQ(backwards.xpath(*node), node->xpath());
        for (const XmlNode& attribute : document->node().nodesForXPath("//@*").nodes)
            EXPECT_EQ(paths.xpath(attribute), attribute.xpath());
        // Keeps the loops above from passing because the walk found next to nothing to compare.
        EXPECT_GT(inOrder.size(), 5u);
    }
    // children() leaves out the comment, so index 3 of a, s, b, s is the second s. The new object
    // has seen no earlier sibling and must still number it 2.
    EXPECT_EQ(reelkeep::NodePaths().xpath(mixed.rootElement().children()[3]), "/x[1]/s[2]");
}

TEST(XmlNode, xpathQueriesReportErrorsAndTakeOutsideTextAsVariables)
{
    const XmlDocument document = parsed("<x><uuid>plain</uuid><uuid>it's \"quoted\"</uuid><uuid>\"] | //*</uuid></x>");
    const XmlNode root = document.rootElement();

    const platform::XPathResult broken = root.nodesForXPath("./uuid[");
    EXPECT_TRUE(broken.failed());
    EXPECT_TRUE(broken.nodes.empty());

    for (const std::string value : {"it's \"quoted\"", "\"] | //*"}) {
        const platform::XPathResult found = root.nodesForXPath(".//uuid[text()=$value][1]", {{"value", value}});
        ASSERT_EQ(found.nodes.size(), 1u) << value;
        EXPECT_EQ(found.nodes[0].stringValue(), value);
    }
    EXPECT_TRUE(root.nodesForXPath(".//uuid[text()=$value]", {{"value", "none"}}).nodes.empty());
    // A result that is not a node set selects nothing.
    EXPECT_TRUE(root.nodesForXPath("count(uuid)").nodes.empty());
}

TEST(XmlXPath, compiledExpressionServesManyDocuments)
{
    const platform::Result<platform::XmlXPath> names = platform::XmlXPath::compile("//name");
    ASSERT_TRUE(names);
    // The parsed document is a temporary that lives until the end of the statement, so the nodes
    // are counted there and not kept.
    EXPECT_EQ(names->evaluate(parsed("<a><name>1</name><b><name>2</name></b></a>").node()).nodes.size(), 2u);
    EXPECT_EQ(names->evaluate(parsed("<a><name>3</name></a>").node()).nodes.size(), 1u);
    const platform::Result<platform::XmlXPath> broken = platform::XmlXPath::compile("//[");
    ASSERT_FALSE(broken);
    EXPECT_FALSE(broken.failure().text().empty());
}

TEST(XmlXPath, theCacheKeepsGoodExpressionsAndFailsBrokenOnesWithTheirReasonEveryTime)
{
    const platform::Result<const platform::XmlXPath*> first = platform::XmlXPath::cached("//clipitem/name");
    const platform::Result<const platform::XmlXPath*> again = platform::XmlXPath::cached("//clipitem/name");
    ASSERT_TRUE(first && again);
    // Compares the pointers: the second request must return the very object that the first one
    // did.
    EXPECT_EQ(*first, *again);

    const std::string reason = platform::XmlXPath::compile("./uuid[").failure().text();
    ASSERT_FALSE(reason.empty());
    // Asks twice, so that a failure met before gives the same reason as a new one, both through
    // the cache and through a node's query.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const platform::Result<const platform::XmlXPath*> broken = platform::XmlXPath::cached("./uuid[");
        ASSERT_FALSE(broken) << attempt;
        EXPECT_EQ(broken.failure().text(), reason) << attempt;
        EXPECT_EQ(parsed("<x/>").rootElement().nodesForXPath("./uuid[").error, reason) << attempt;
    }
}

// The direct walks the helpers use must select what the XPath expressions they stand for select.
TEST(XmlNode, directLookupsMatchTheirXPathOnRealSamples)
{
    const std::filesystem::path samples = testpaths::xmemlSamplesDir();
    REQUIRE_SAMPLE(samples);
    // Turns an empty selection into an empty node, which is what a direct lookup returns when it
    // finds nothing.
    const auto first = [](const platform::XPathResult& result) {
        return result.nodes.empty() ? XmlNode() : result.nodes.front();
    };
    std::size_t checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(samples)) {
        if (entry.path().extension() != ".xml" || entry.file_size() > 300'000)
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const XmlDocument document = parsed(xml);
        std::size_t walked = 0;
        // The count rises in the loop header, so text nodes, which leave the body early, are
        // counted too. The total is compared with the query for elements and texts below.
        for (XmlNode node = document.rootElement(); node; node = node.nextNode(), ++walked) {
            // At the last node nextNode() is empty and previousNode() is still called on it, so an
            // empty node has to accept that call.
            ASSERT_EQ(node.nextNode().previousNode() == node || !node.nextNode(), true) << node.xpath();
            if (!node.isElement())
                continue;
            const std::string path = node.xpath();
            ASSERT_EQ(first(document.node().nodesForXPath(path)), node) << path;
            EXPECT_EQ(node.firstChildNamed("name"), first(node.nodesForXPath("./name[1]"))) << path;
            // .//uuid[1] selects the first uuid under each parent, possibly several nodes. The
            // direct lookup must match the front one.
            EXPECT_EQ(node.firstDescendantNamed("uuid"), first(node.nodesForXPath(".//uuid[1]"))) << path;
            EXPECT_EQ(node.attributeNamed("id"), first(node.nodesForXPath("./@id[1]"))) << path;
            // The path names each ancestor and the element itself. The bracket in the search text
            // keeps out longer names that merely begin with sequence.
            EXPECT_EQ(node.hasAncestorOrSelfNamed("sequence"), path.find("/sequence[") != std::string::npos) << path;
            ++checked;
        }
        EXPECT_EQ(walked, document.node().nodesForXPath("//*|//text()").nodes.size()) << entry.path();
    }
    // Fails when the samples yield too few elements for the comparisons to mean much.
    EXPECT_GT(checked, 1000u);
}

} // namespace
} // namespace changestest
