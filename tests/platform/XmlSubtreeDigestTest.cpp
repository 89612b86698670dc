/*
 * Checks that comparing recorded digests tells whether two subtrees are the same. Each test builds
 * documents through digested, which parses and then records, and compares the first child element
 * of their roots. One test changes a single thing at a time in a small clip; the other shows that
 * a subtree without a recorded digest equals nothing, itself included.
 */
#include "platform/xml/XmlSubtreeDigest.h"

#include "platform/xml/XmlDocument.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;

namespace {

// Text that does not parse marks the test as failed but still returns a document, since a function
// that returns a value cannot use a fatal assertion. That substitute has no digests recorded.
XmlDocument digested(const std::string& xml)
{
    Result<XmlDocument> document = XmlDocument::parse(xml, {});
    EXPECT_TRUE(document) << xml;
    if (!document)
        return XmlDocument::parse("<empty/>", {}).value();
    recordSubtreeDigests(*document);
    return std::move(document).value();
}

// The first child element of the root: the subtree the cases change.
XmlNode item(const XmlDocument& document) { return document.rootElement().firstChild(); }

} // namespace

TEST(XmlSubtreeDigest, SubtreesDigestAlikeOnlyWhenTheyAreTheSame)
{
    const std::string clip = R"(<clip id="c1"><name>Interview</name><in>30</in><!-- take 2 --></clip>)";
    // Each entry differs from clip in one respect. In the case of the moved text, Interview and 30
    // become Interview3 and 0: the text run together is the same, so the digest has to take in
    // where each element ends.
    const struct {
        const char* what;
        std::string other;
        bool same;
    } cases[] = {
        {"the same subtree", clip, true},
        {"a text changed", R"(<clip id="c1"><name>Interview</name><in>31</in><!-- take 2 --></clip>)", false},
        {"an attribute changed", R"(<clip id="c2"><name>Interview</name><in>30</in><!-- take 2 --></clip>)", false},
        {"an attribute added", R"(<clip id="c1" x="1"><name>Interview</name><in>30</in><!-- take 2 --></clip>)", false},
        {"children swapped", R"(<clip id="c1"><in>30</in><name>Interview</name><!-- take 2 --></clip>)", false},
        {"an element renamed", R"(<clip id="c1"><name>Interview</name><out>30</out><!-- take 2 --></clip>)", false},
        {"text moved between neighbours", R"(<clip id="c1"><name>Interview3</name><in>0</in><!-- take 2 --></clip>)",
         false},
        {"a comment changed", R"(<clip id="c1"><name>Interview</name><in>30</in><!-- take 3 --></clip>)", false},
        {"text split by an element", R"(<clip id="c1"><name>Inter<b/>view</name><in>30</in><!-- take 2 --></clip>)",
         false},
        {"a namespace given", R"(<clip xmlns="urn:x" id="c1"><name>Interview</name><in>30</in><!-- take 2 --></clip>)",
         false},
    };
    const XmlDocument base = digested("<xmeml>" + clip + "</xmeml>");
    for (const auto& change : cases) {
        const XmlDocument other = digested("<xmeml>" + change.other + "</xmeml>");
        EXPECT_EQ(haveEqualSubtreeDigests(item(base), item(other)), change.same) << change.what;
    }
}

TEST(XmlSubtreeDigest, ElementsWithoutRecordedDigestsAreNeverTakenAsTheSame)
{
    const std::string xml = "<xmeml><clip><name>Interview</name></clip></xmeml>";
    const XmlDocument recorded = digested(xml);
    // The same text as recorded, so a missing digest is the one difference between the two
    // documents.
    const Result<XmlDocument> unrecorded = XmlDocument::parse(xml, {});
    ASSERT_TRUE(unrecorded);
    // Shows that a recorded subtree does equal itself, so the refusals below come from the missing
    // digests.
    EXPECT_TRUE(haveEqualSubtreeDigests(item(recorded), item(recorded)));
    EXPECT_FALSE(haveEqualSubtreeDigests(item(recorded), item(*unrecorded)));
    EXPECT_FALSE(haveEqualSubtreeDigests(item(*unrecorded), item(*unrecorded)));
    // A null node is accepted and equals no element.
    EXPECT_FALSE(haveEqualSubtreeDigests(item(recorded), XmlNode()));
}
