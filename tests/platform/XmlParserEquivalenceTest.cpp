/*
 * Parses the same text twice, once with the parser left to choose and once with libxml2 forced,
 * and requires that both trees look alike through XmlNode. The comparison records subtree digests
 * on both documents, walks them side by side in document order and then runs a list of XPath
 * queries on each. It is applied to a table of edge cases, read from memory and from a file, and
 * to the sample files, while malformed text must fail with the same message either way. Whether
 * pugixml built a tree is checked separately, since a document it leaves to libxml2 must still
 * give the same result.
 */
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlSubtreeDigest.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace platform;

namespace {

namespace fs = std::filesystem;

// The two sets of options differ in useLibxml2 alone, so a difference between the trees comes from
// the parser and not from the treatment of blanks.
constexpr XmlParseOptions kFast = {.dropBlankText = true, .readOnly = true};
constexpr XmlParseOptions kLibxml2 = {.dropBlankText = true, .readOnly = true, .useLibxml2 = true};

std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Nodes of two trees cannot be compared with each other directly, so their paths stand in for
// them. The order of the result is kept, and two results with the same nodes in another order
// count as different.
std::vector<std::string> xpathsOf(const XPathResult& result)
{
    std::vector<std::string> paths;
    for (const XmlNode& node : result.nodes)
        paths.push_back(node.xpath());
    return paths;
}

// The queries the comparison runs, and some that reach every kind of node.
const std::vector<std::string> kQueries = {
    "//@*",
    "//sequence",
    "//sequence/name/..",
    "//sequence[not(ancestor::clipitem)]",
    ".//clipitem",
    "//text()",
    "//comment()",
    "//processing-instruction()",
    "//*[name=$name]",
    "(//clipitem)[last()]",
    "//*[@id][position() < 3]",
    "//node()[not(self::*)]",
};

// Compares one pair of nodes, taking slow as the reference whose path names the place in each
// message. A fatal assertion leaves this function alone, so the caller has to ask for
// HasFatalFailure before it walks on.
void expectSameNode(XmlNode fast, XmlNode slow, const std::string& where)
{
    ASSERT_EQ(fast.kind(), slow.kind()) << where << " at " << slow.xpath();
    EXPECT_EQ(fast.name(), slow.name()) << where << " at " << slow.xpath();
    EXPECT_EQ(fast.xpath(), slow.xpath()) << where;
    EXPECT_EQ(fast.stringValue(), slow.stringValue()) << where << " at " << slow.xpath();
    EXPECT_EQ(fast.hasNoNamespace(), slow.hasNoNamespace()) << where << " at " << slow.xpath();
    EXPECT_EQ(fast.childCount(), slow.childCount()) << where << " at " << slow.xpath();
    if (!slow.isElement())
        return;
    // Needs the digests recorded on both documents beforehand; without them this is false even for
    // equal subtrees.
    EXPECT_TRUE(haveEqualSubtreeDigests(fast, slow)) << where << " at " << slow.xpath();
    const XPathResult fastAttributes = fast.nodesForXPath("@*");
    const XPathResult slowAttributes = slow.nodesForXPath("@*");
    // Fatal, because the loop below uses one index for both lists.
    ASSERT_EQ(fastAttributes.nodes.size(), slowAttributes.nodes.size()) << where << " at " << slow.xpath();
    for (std::size_t i = 0; i < slowAttributes.nodes.size(); ++i) {
        EXPECT_EQ(fastAttributes.nodes[i].name(), slowAttributes.nodes[i].name()) << where;
        EXPECT_EQ(fastAttributes.nodes[i].stringValue(), slowAttributes.nodes[i].stringValue()) << where;
        // An attribute found by a query must lead back to the element it was asked of.
        EXPECT_EQ(fastAttributes.nodes[i].parent().xpath(), slow.xpath()) << where;
    }
}

// Both trees walked in document order, node by node, and queried alike.
void expectSameTrees(XmlDocument& fast, XmlDocument& slow, const std::string& where)
{
    // The digests come first, because expectSameNode compares them at each element of the walk.
    recordSubtreeDigests(fast);
    recordSubtreeDigests(slow);
    XmlNode a = fast.node();
    XmlNode b = slow.node();
    // The walk stops as soon as either tree ends. If a node is left on one side then, the trees
    // differ in length, which the check after the loop reports.
    for (; a && b; a = a.nextNode(), b = b.nextNode()) {
        expectSameNode(a, b, where);
        if (testing::Test::HasFatalFailure())
            return;
    }
    EXPECT_FALSE(a || b) << where << ": one tree has more nodes";
    // The same comparison backwards from the root element, which reaches what stands before it,
    // such as the comment and the instruction ahead of the root in one of the cases.
    for (XmlNode back = fast.rootElement(), ahead = slow.rootElement(); back && ahead;
         back = back.previousNode(), ahead = ahead.previousNode())
        EXPECT_EQ(back.xpath(), ahead.xpath()) << where;
    for (const std::string& query : kQueries) {
        // The variable is bound for each query, though just the one with $name uses it: it picks
        // the elements that have a child called name with the text Cut.
        const XPathResult fastResult = fast.rootElement().nodesForXPath(query, {{"name", "Cut"}});
        const XPathResult slowResult = slow.rootElement().nodesForXPath(query, {{"name", "Cut"}});
        EXPECT_EQ(fastResult.failed(), slowResult.failed()) << where << ": " << query;
        EXPECT_EQ(xpathsOf(fastResult), xpathsOf(slowResult)) << where << ": " << query;
    }
}

// A run of the suite on libxml2 alone has no pugixml tree to compare.
bool libxml2ReadsEverything()
{
    // getenv gives null for a variable that is not set, which has to be ruled out before the
    // comparison as a string.
    const char* parser = std::getenv("REELKEEP_XML_PARSER");
    return parser && std::string(parser) == "libxml2";
}

// Skipping in SetUp keeps the body of the test from running, and the fixture for the samples
// inherits this.
class XmlParserEquivalence : public testing::Test {
protected:
    void SetUp() override
    {
        if (libxml2ReadsEverything())
            GTEST_SKIP() << "REELKEEP_XML_PARSER=libxml2: libxml2 reads every document in this run";
    }
};

// Elements nested that deep, each with an empty element before the next, the innermost holding text.
std::string nested(int depth)
{
    // For a depth of 2 the first loop writes <e0><s/><e1>text and the second closes from the
    // inside out with </e1></e0>.
    std::string xml;
    for (int level = 0; level < depth; ++level)
        xml += "<e" + std::to_string(level) + ">" + (level + 1 < depth ? "<s/>" : "text");
    for (int level = depth - 1; level >= 0; --level)
        xml += "</e" + std::to_string(level) + ">";
    return xml;
}

// A document, the name it is reported by, and which parser is expected to have built its tree when
// pugixml may be used.
struct Case {
    const char* name;
    std::string xml;
    // Whether pugixml builds the tree; libxml2 does otherwise.
    bool readByPugixml;
};

// Many cases come in near pairs that mark where pugixml stops being used. Blanks between elements
// are read by it, for example, but blanks after text in the same element are not; a blank
// character reference within text is, but one standing between elements is not. When the choice
// between the parsers changes, the flags here have to change with it, while the trees must stay
// equal.
const std::vector<Case> kCases = {
    {"blank as the only content is kept", "<a><b> </b><c>\n\t</c></a>", true},
    {"blanks between elements go", "<a>\n  <b/>\n  <c>x</c>\n</a>", true},
    {"blanks after text stay", "<a>x<b/> <c/> </a>", false},
    {"blanks after a comment or instruction", "<a><!--c--> <?p d?> <b/> </a>", true},
    {"a blank before a comment goes", "<a> <!--c--></a>", true},
    {"blanks in an element that took text midway", "<a><b/>x<c/> <d/></a>", false},
    {"a long blank between elements", "<a><b/>" + std::string(300, ' ') + "<c/></a>", false},
    {"a long blank as the only content", "<a>" + std::string(300, ' ') + "</a>", false},
    {"mixed content without blanks", "<a>x<b/>y<!--c-->z</a>", false},
    {"mixed content deep after finished elements", "<a><b>1</b><c><d>2</d><e>x<f/></e></c></a>", false},
    {"a namespace on the last element", "<a><b>1</b><c><d/><e xmlns:x='urn:x' x:y='1'/></c></a>", false},
    {"text and CDATA", "<a>x<![CDATA[y]]></a>", false},
    {"CDATA as its own text", "<a> <![CDATA[ x <y> ]]> <b/><![CDATA[]]></a>", true},
    {"neighbouring CDATA sections", "<a><![CDATA[x]]><![CDATA[y]]></a>", false},
    {"comments and instructions everywhere", "<!--top--><?first  one two ?><a><?pi data ?><!-- in --></a><?after?>",
     true},
    {"predefined entities and character references", "<a b='&gt;&amp;&#65;'>&gt;&#65;&#x42;&quot;&apos;x</a>", true},
    {"a blank character reference", "<a><b/>&#32;<c/></a>", false},
    {"blank character references among blanks", "<a><b/> &#10;&#x9; <c/></a>", false},
    {"blank character references in text", "<a><b>line&#13;&#10;next</b><c>&#32;y</c></a>", true},
    {"a blank character reference in a comment", "<a><b/><!-- &#32; --> <c/></a>", true},
    {"a document type naming its root", "<?xml version=\"1.0\"?>\n<!DOCTYPE xmeml>\n<xmeml>\n\t<a/>\n</xmeml>", true},
    {"a document type with an external identifier", "<!DOCTYPE a SYSTEM 'a.dtd'><a/>", false},
    {"an internal subset", "<!DOCTYPE a [<!ENTITY e 'x'>]><a>&e;</a>", false},
    {"a default namespace", "<a xmlns='urn:x'><b/></a>", false},
    {"a prefixed name", "<x:a xmlns:x='urn:x'><x:b x:c='1'/></x:a>", false},
    {"xml:space", "<a xml:space='preserve'> <b/> </a>", false},
    {"a full declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<a>\n <b/>\n</a>\n", true},
    {"another encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE9</a>", false},
    {"a byte order mark", "\xEF\xBB\xBF<a>\xC3\xA9</a>", true},
    {"text beyond ASCII", "<a n='\xE2\x80\x94'>caf\xC3\xA9 \xF0\x9F\x8E\xAC</a>", true},
    {"attribute whitespace", "<a b='x\ny\tz  w'/>", true},
    {"blank character references in an attribute", "<a c=\"&#10;&#9;\"/>", true},
    {"a less-than sign in an attribute", "<a c='&lt;'/>", false},
    {"carriage returns", "<a>\r\n<b>x\r\ny</b>\r\n</a>", false},
    {"beyond ASCII with the encoding named in lower case",
     "<?xml version='1.0' encoding='utf-8'?><a n='\xC3\xA9&#13;'><b>\xE2\x80\x94&#13;</b></a>", true},
    {"carriage returns from references in an attribute", "<a n='x&#13;y' m='&#13;'><b/></a>", true},
    {"deeper than libxml2 indents", nested(36), true},
    {"a comment before the document type", "<!--c--><!DOCTYPE a><a/>", false},
    {"names and siblings", "<a><b/><c/><b>1</b><b>2</b><!--n--><d>u</d></a>", true},
};

TEST_F(XmlParserEquivalence, pugixmlBuildsTheTreeLibxml2BuildsOfEveryEdgeCase)
{
    for (const Case& edge : kCases) {
        Result<XmlDocument> fast = XmlDocument::parse(edge.xml, kFast);
        Result<XmlDocument> slow = XmlDocument::parse(edge.xml, kLibxml2);
        // Fatal, because the lines below dereference both results.
        ASSERT_TRUE(fast && slow) << edge.name << ": " << fast.failure().text() << slow.failure().text();
        EXPECT_EQ(fast->isPugixmlTree(), edge.readByPugixml) << edge.name;
        // Without this check the comparison could be between two trees of pugixml and would prove
        // nothing.
        EXPECT_FALSE(slow->isPugixmlTree()) << edge.name;
        expectSameTrees(*fast, *slow, edge.name);
        // Printing is compared apart from the walk, since it adds line breaks and indentation of
        // its own; the case nested 36 deep is there for that.
        EXPECT_EQ(fast->prettyPrinted(), slow->prettyPrinted()) << edge.name;
    }
}

// Whatever read the text first, the message has to be the one libxml2 gives, so that a user sees
// the same words whichever parser was chosen.
TEST_F(XmlParserEquivalence, malformedDocumentsAreRefusedInLibxml2sWords)
{
    // The list mixes broken structure, such as a second root or a missing end tag, with forbidden
    // characters, a cut UTF-8 sequence, an XML declaration after a blank, and input with no
    // element at all.
    const std::vector<std::string> malformed = {
        "<a><b></a>",
        "<a/>junk",
        "<a/><b/>",
        "<a b='1' b='2'/>",
        "<a>&foo;</a>",
        "<a><!-- x -- y --></a>",
        "<a b='<'/>",
        "<a>]]></a>",
        "<a>\x01</a>",
        "<a>\xC3</a>",
        "<a>&#0;</a>",
        "<a>",
        "",
        "  ",
        "<?xml version='1.0'?>",
        " <?xml version='1.0'?><a/>",
        "<a b=c/>",
        "<a b='1'c='2'/>",
        "<1a/>",
        "<a><?xml x?></a>",
        "text<a/>",
    };
    for (const std::string& xml : malformed) {
        const Result<XmlDocument> fast = XmlDocument::parse(xml, kFast);
        const Result<XmlDocument> slow = XmlDocument::parse(xml, kLibxml2);
        EXPECT_FALSE(fast) << xml;
        EXPECT_FALSE(slow) << xml;
        // Two empty messages would also be equal, so the text has to be shown to exist before it
        // is compared.
        EXPECT_FALSE(fast.failure().reason.empty()) << xml;
        EXPECT_EQ(fast.failure().text(), slow.failure().text()) << xml;
    }
}

// Runs the edge cases through a file descriptor instead of a string. A document that pugixml
// leaves must then be read from its beginning a second time, and a descriptor that stayed at the
// end of the file would give libxml2 nothing.
TEST_F(XmlParserEquivalence, aFileIsReadAgainByLibxml2WhenPugixmlLeavesIt)
{
    for (const Case& edge : kCases) {
        std::FILE* file = std::tmpfile();
        std::fwrite(edge.xml.data(), 1, edge.xml.size(), file);
        // Rewinding also writes out what the stream still buffers; parseFile gets the bare
        // descriptor and would not see those bytes otherwise.
        std::rewind(file);
        XmlParseError error;
        std::optional<XmlDocument> fast = XmlDocument::parseFile(::fileno(file), kFast, error);
        Result<XmlDocument> slow = XmlDocument::parse(edge.xml, kLibxml2);
        // Closed before the trees are compared, so the document has to hold its content without
        // the file.
        std::fclose(file);
        ASSERT_TRUE(fast && slow) << edge.name << ": " << error.message;
        EXPECT_EQ(fast->isPugixmlTree(), edge.readByPugixml) << edge.name;
        expectSameTrees(*fast, *slow, edge.name);
    }
}

// The samples are compared in shards that run side by side: node by node under the sanitizers, the
// whole set takes minutes on one core.
constexpr int kSampleShards = 8;

// The parameter is the number of the shard, from 0 to kSampleShards - 1.
class XmlParserEquivalenceOfSamples : public XmlParserEquivalence, public testing::WithParamInterface<int> {};

TEST_P(XmlParserEquivalenceOfSamples, everySampleOfTheShardParsesToTheSameTreeWithEitherParser)
{
    REQUIRE_SAMPLE(testpaths::xmemlSamplesDir());
    const std::vector<fs::path> samples = testpaths::xmemlSampleFiles();
    // Each shard starts at its own number and steps by the number of shards: shard 3 of 8 takes
    // samples 3, 11, 19 and so on. Each sample thus falls into exactly one shard, and a shard
    // numbered beyond the last sample has nothing to do.
    for (std::size_t i = static_cast<std::size_t>(GetParam()); i < samples.size(); i += kSampleShards) {
        const std::string xml = readAll(samples[i]);
        Result<XmlDocument> fast = XmlDocument::parse(xml, kFast);
        Result<XmlDocument> slow = XmlDocument::parse(xml, kLibxml2);
        ASSERT_TRUE(fast && slow) << samples[i] << ": " << fast.failure().text() << slow.failure().text();
        expectSameTrees(*fast, *slow, samples[i].filename().string());
    }
}

// The end of the range is exclusive, which gives the shards 0 to 7.
INSTANTIATE_TEST_SUITE_P(Shards, XmlParserEquivalenceOfSamples, testing::Range(0, kSampleShards));

// The comparison of the samples would pass even if libxml2 had read them all. This test notices
// when a change makes pugixml give up on ordinary files.
TEST_F(XmlParserEquivalence, pugixmlReadsMostSamples)
{
    REQUIRE_SAMPLE(testpaths::xmemlSamplesDir());
    // Doubled before the comparison below, so that more than half is required without a division:
    // of 10 samples at least 6 have to be read by pugixml, and an empty list fails.
    std::size_t readByPugixml = 0;
    const std::vector<fs::path> samples = testpaths::xmemlSampleFiles();
    for (const fs::path& sample : samples) {
        Result<XmlDocument> fast = XmlDocument::parse(readAll(sample), kFast);
        ASSERT_TRUE(fast) << sample << ": " << fast.failure().text();
        readByPugixml += fast->isPugixmlTree() ? 1 : 0;
    }
    // The exports are plain UTF-8 without namespaces: pugixml reads most of them.
    EXPECT_GT(readByPugixml * 2, samples.size()) << readByPugixml << " of " << samples.size();
}

} // namespace
