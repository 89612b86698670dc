#pragma once

#include "WordingHarness.h"
#include "foundation/Progress.h"
#include "support/LoggingWindowBridge.h"
#include "changes/changelist/DocumentComparison.h"
#include "changes/nodes/IndexedStringList.h"
#include "changes/nodes/NodeQueries.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlSubtreeDigest.h"
#include "support/FWLog.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace changestest {

// A change a later save makes to a document, by XPath.
struct DocumentEdit {
    enum class Kind { Text, Remove, InsertAfter, AppendChild, Attribute };
    Kind kind;
    std::string xpath;
    std::string text;
    std::string attribute = {};
};

inline DocumentEdit textOf(std::string xpath, std::string text)
{
    return {DocumentEdit::Kind::Text, std::move(xpath), std::move(text)};
}
inline DocumentEdit removed(std::string xpath) { return {DocumentEdit::Kind::Remove, std::move(xpath), {}}; }
inline DocumentEdit insertedAfter(std::string xpath, std::string fragment)
{
    return {DocumentEdit::Kind::InsertAfter, std::move(xpath), std::move(fragment)};
}
inline DocumentEdit appendedTo(std::string xpath, std::string fragment)
{
    return {DocumentEdit::Kind::AppendChild, std::move(xpath), std::move(fragment)};
}
inline DocumentEdit attributeOf(std::string xpath, std::string attribute, std::string value)
{
    return {DocumentEdit::Kind::Attribute, std::move(xpath), std::move(value), std::move(attribute)};
}

// The element that a fragment of XMEML text makes, ready to be put into the document.
inline xmlNode* parsedFragment(xmlNode* context, const std::string& fragment)
{
    xmlNode* nodes = nullptr;
    const xmlParserErrors status =
        xmlParseInNodeContext(context, fragment.c_str(), static_cast<int>(fragment.size()), XML_PARSE_NOBLANKS, &nodes);
    if (status != XML_ERR_OK || !nodes) {
        ADD_FAILURE() << "fragment does not parse: " << fragment;
        xmlFreeNodeList(nodes);
        return nullptr;
    }
    return nodes;
}

inline void apply(const platform::XmlDocument& document, const DocumentEdit& edit)
{
    using Kind = DocumentEdit::Kind;
    if (edit.kind == Kind::Text) {
        setText(document, edit.xpath, edit.text);
        return;
    }
    const platform::XmlNode node = single(document, edit.xpath);
    if (!node)
        return;
    xmlNode* raw = node.raw();
    switch (edit.kind) {
    case Kind::Remove:
        xmlUnlinkNode(raw);
        xmlFreeNode(raw);
        break;
    case Kind::InsertAfter:
        if (xmlNode* fragment = parsedFragment(raw->parent, edit.text))
            xmlAddNextSibling(raw, fragment);
        break;
    case Kind::AppendChild:
        if (xmlNode* fragment = parsedFragment(raw, edit.text))
            xmlAddChild(raw, fragment);
        break;
    case Kind::Attribute:
        xmlSetProp(raw, reinterpret_cast<const xmlChar*>(edit.attribute.c_str()),
                   reinterpret_cast<const xmlChar*>(edit.text.c_str()));
        break;
    case Kind::Text:
        break;
    }
}

// A version of a document: a fixture (a file name under fixtures/, or XML text itself) with edits.
struct Version {
    std::string source;
    std::vector<DocumentEdit> edits = {};
};

inline platform::XmlDocument document(const Version& version)
{
    const bool isText = !version.source.empty() && version.source.front() == '<';
    platform::XmlDocument result = parsed(isText ? version.source : fixtureText(version.source));
    for (const DocumentEdit& edit : version.edits)
        apply(result, edit);
    return result;
}

using Lines = std::vector<std::string>;

// The log of the test program, opened in the home it started with (tests may change HOME later).
inline std::string& changesLogPath()
{
    static std::string path;
    return path;
}

inline std::string logContents()
{
    reelkeep::FWLog::finishWriting();
    std::ifstream in(changesLogPath());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The comparison as the pair changelist calls it, without a window.
struct ComparisonRunner {
    reelkeep::QuietProgress progress;
    reelkeep::LoggingWindowBridge window;
    reelkeep::DocumentComparison comparison{window};

    explicit ComparisonRunner(reelkeep::ComparisonMethod method = reelkeep::ComparisonMethod::Aligned)
    {
        comparison.setMethod(method);
    }

    // The lines of the documents as given, and a check that copies of them carrying subtree digests,
    // as the pair changelist parses them, get the same lines.
    std::optional<Lines> compare(const platform::XmlDocument& older, const platform::XmlDocument& newer)
    {
        std::optional<Lines> lines = compareAsGiven(older, newer);
        EXPECT_EQ(compareAsGiven(digestedCopy(older), digestedCopy(newer)), lines)
            << "the subtree digests changed what the comparison finds";
        expectSameLinesFromEitherParser(older, newer);
        return lines;
    }

    // The pair written out and read back as stored versions are read (blank text dropped,
    // read-only), once by pugixml where it may and once by libxml2 alone: both get the same lines.
    void expectSameLinesFromEitherParser(const platform::XmlDocument& older, const platform::XmlDocument& newer)
    {
        EXPECT_EQ(compareAsGiven(readBack(older, false), readBack(newer, false)),
                  compareAsGiven(readBack(older, true), readBack(newer, true)))
            << "pugixml's and libxml2's trees of the pair get different lines";
    }

    // The lines of the documents as given, compared once.
    std::optional<Lines> compareAsGiven(const platform::XmlDocument& older, const platform::XmlDocument& newer)
    {
        const reelkeep::IndexedStringList oldUUIDs(reelkeep::stringValueArrayForXPath("//uuid", older));
        const reelkeep::IndexedStringList oldIDs(reelkeep::stringValueArrayForXPath("//@id", older));
        const reelkeep::IndexedStringList newUUIDs(reelkeep::stringValueArrayForXPath("//uuid", newer));
        const reelkeep::IndexedStringList newIDs(reelkeep::stringValueArrayForXPath("//@id", newer));
        return comparison.changeListForXMLDoc(&newer, &older, oldUUIDs, oldIDs, newUUIDs, newIDs, progress);
    }

private:
    // Written out and read back exactly (the edits may have left text a blank-dropping parse would lose).
    static platform::XmlDocument digestedCopy(const platform::XmlDocument& document)
    {
        return readBackWith(document, {});
    }

    static platform::XmlDocument readBack(const platform::XmlDocument& document, bool libxml2Only)
    {
        return readBackWith(document, {.dropBlankText = true, .readOnly = true, .useLibxml2 = libxml2Only});
    }

    static platform::XmlDocument readBackWith(const platform::XmlDocument& document, platform::XmlParseOptions options)
    {
        xmlChar* text = nullptr;
        int size = 0;
        xmlDocDumpMemory(reinterpret_cast<xmlDoc*>(document.node().raw()), &text, &size);
        platform::Result<platform::XmlDocument> copy =
            platform::XmlDocument::parse(std::string_view(reinterpret_cast<const char*>(text), size), options);
        xmlFree(text);
        if (!copy) {
            ADD_FAILURE() << "a document does not read back: " << copy.failure().text();
            return parsed("<empty/>");
        }
        platform::recordSubtreeDigests(*copy);
        return std::move(*copy);
    }
};

inline constexpr reelkeep::ComparisonMethod kBothMethods[] = {reelkeep::ComparisonMethod::Designed,
                                                              reelkeep::ComparisonMethod::Aligned};

// One pair of versions and the changelist the newer one gets, from both comparisons unless the
// aligned one reads the pair otherwise (its description then says why).
struct ComparisonCase {
    std::string description;
    Version older;
    Version newer;
    Lines expected;
    std::optional<Lines> alignedExpected = std::nullopt;

    const Lines& expectedFrom(reelkeep::ComparisonMethod method) const
    {
        return method == reelkeep::ComparisonMethod::Aligned && alignedExpected ? *alignedExpected : expected;
    }
};

inline std::string comparisonCaseName(const testing::TestParamInfo<ComparisonCase>& info)
{
    std::string name;
    for (char c : info.param.description)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

inline void PrintTo(const ComparisonCase& change, std::ostream* out) { *out << change.description; }

} // namespace changestest
