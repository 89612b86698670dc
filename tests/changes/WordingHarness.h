#pragma once

#include "TestPaths.h"
#include "foundation/Progress.h"
#include "support/LoggingWindowBridge.h"
#include "changes/wording/ChangeWording.h"
#include "changes/nodes/IndexedStringList.h"
#include "changes/nodes/NodeQueries.h"
#include "platform/xml/XmlDocument.h"

#include <libxml/tree.h>

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace changestest {

// The fixtures the wording tables edit, and the clips they edit most.
// The timeline runs at 25 frames a second, non-drop-frame, from 00:00:00:00.
inline const std::string kTimeline = "timeline.xml";
inline const std::string kProject = "project.xml";
inline const std::string kClip = "//clipitem[@id='clipitem-1']";
inline const std::string kSubclip = "//clipitem[@id='clipitem-2']";

inline std::string fixtureText(const std::string& name)
{
    std::ifstream in(testpaths::sourceDir() / "tests" / "changes" / "fixtures" / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline platform::XmlDocument parsed(std::string_view xml)
{
    platform::Result<platform::XmlDocument> document = platform::XmlDocument::parse(xml, {.dropBlankText = true});
    if (!document)
        ADD_FAILURE() << "fixture does not parse: " << document.failure().text();
    return document ? std::move(document).value() : platform::XmlDocument::parse("<empty/>", {}).value();
}

inline platform::XmlNode single(const platform::XmlDocument& document, std::string_view xpath)
{
    const platform::XPathResult result = document.node().nodesForXPath(xpath);
    if (result.nodes.size() != 1) {
        ADD_FAILURE() << xpath << " selects " << result.nodes.size() << " nodes " << result.error;
        return {};
    }
    return result.nodes.front();
}

// Replaces the element's content with the text, as a later save of the project would.
inline void setText(const platform::XmlDocument& document, std::string_view xpath, const std::string& text)
{
    platform::XmlNode node = single(document, xpath);
    if (!node)
        return;
    xmlNodeSetContent(node.raw(), nullptr);
    if (!text.empty())
        xmlAddChild(node.raw(), xmlNewDocText(node.raw()->doc, reinterpret_cast<const xmlChar*>(text.c_str())));
}

struct Edit {
    std::string xpath;
    std::string text;
};

// One changed leaf: a fixture whose leaf holds oldText in the older and newText in the newer
// version, with any further edits to the newer one; expected is the line, or none for no line.
struct WordingCase {
    std::string description;
    std::string fixture;
    std::string leaf;
    std::string oldText;
    std::string newText;
    std::optional<std::string> expected;
    std::vector<Edit> newerEdits = {};
    // The older document's leaf when the walk paired the new leaf with another element.
    std::string oldLeaf = {};
};

inline std::string caseName(const testing::TestParamInfo<WordingCase>& info)
{
    std::string name;
    for (char c : info.param.description)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

// Calls the wording the way the document comparison does: the node and its parent from the newer
// document, the matching node from the older one, the older document's UUID and id lists.
class WordingHarness {
public:
    reelkeep::QuietProgress progress;
    reelkeep::LoggingWindowBridge window;
    reelkeep::ChangeWording wording{progress, window};

    std::optional<std::string> word(const WordingCase& change,
                                    const reelkeep::IndexedStringList* oldMarkerNames = nullptr)
    {
        const std::string xml = fixtureText(change.fixture);
        const platform::XmlDocument older = parsed(xml);
        const platform::XmlDocument newer = parsed(xml);
        const std::string oldLeaf = change.oldLeaf.empty() ? change.leaf : change.oldLeaf;
        setText(older, oldLeaf, change.oldText);
        setText(newer, change.leaf, change.newText);
        for (const Edit& edit : change.newerEdits)
            setText(newer, edit.xpath, edit.text);

        const platform::XmlNode node = single(newer, change.leaf);
        const platform::XmlNode oldNode = single(older, oldLeaf);
        const reelkeep::IndexedStringList uuids(reelkeep::stringValueArrayForXPath("//uuid", older));
        const reelkeep::IndexedStringList ids(reelkeep::stringValueArrayForXPath("//@id", older));
        const std::string nodeValue = node.stringValue();
        const std::string oldValue = oldNode.stringValue();
        return wording.changeStringFromNode(node, node.name(), nodeValue, node.parent(), node.parent().name(), oldNode,
                                            oldValue, uuids, ids, oldMarkerNames);
    }
};

class WordingTable : public testing::TestWithParam<WordingCase> {
protected:
    WordingHarness harness;
};

} // namespace changestest
