/*
 * Checks the cap on how much text a document's entities may expand to. nestedEntities builds
 * documents whose expanded size can be worked out beforehand, and the table places them on both
 * sides of 1 MiB. An accepted document must hold the full text; a refused one must name the
 * expansion as its reason.
 */
#include "platform/xml/XmlEntityLimit.h"

#include "platform/xml/XmlDocument.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;

namespace {

// A document whose entity "top" stands for width^levels copies of a leaf of leafSize bytes, used
// count times in the text of an element.
std::string nestedEntities(int levels, int width, int count, size_t leafSize = 1)
{
    std::string xml =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE xmeml [\n<!ENTITY e0 \"" + std::string(leafSize, 'x') + "\">\n";
    // Each level repeats the one below it, and the last is called "top". With two levels of width
    // 4, e1 is four leaves and top sixteen, so three uses give 48 bytes. At least one level is
    // needed, or "top" would not be declared.
    for (int level = 1; level <= levels; ++level) {
        std::string content;
        for (int i = 0; i < width; ++i)
            content += "&e" + std::to_string(level - 1) + ";";
        xml += "<!ENTITY " + (level == levels ? std::string("top") : "e" + std::to_string(level)) + " \"" + content +
               "\">\n";
    }
    std::string uses;
    for (int i = 0; i < count; ++i)
        uses += "&top;";
    return xml + "]>\n<xmeml><sequence><name>" + uses + "</name></sequence></xmeml>\n";
}

} // namespace

TEST(XmlEntityLimit, DocumentsWhoseEntitiesExpandTooFarAreRefused)
{
    // 32 x 32 x 1024 is exactly 1,048,576 bytes and passes; a 33rd use makes 1,081,344 and fails.
    // Small leaves add up too: 64 x 20000 is 1,280,000 bytes.
    const struct {
        const char* what;
        std::string xml;
        bool parses;
        size_t nameLength;
    } cases[] = {
        {"no entities", "<xmeml><sequence><name>A &amp; B</name></sequence></xmeml>", true, 5},
        {"a few small ones", nestedEntities(2, 4, 3), true, 48},
        {"up to the limit", nestedEntities(1, 32, 32, 1024), true, 1u << 20},
        {"one use beyond it", nestedEntities(1, 32, 33, 1024), false, 0},
        {"a thousand uses of a wide one", nestedEntities(1, 100, 1000, 1000), false, 0},
        {"many uses of a small one", nestedEntities(1, 64, 20000), false, 0},
    };
    for (const auto& c : cases) {
        const Result<XmlDocument> document = XmlDocument::parse(c.xml, {.dropBlankText = true});
        const std::string error = document ? "" : document.failure().text();
        ASSERT_EQ(static_cast<bool>(document), c.parses) << c.what << ": " << error;
        if (document) {
            const XmlNode name = document->rootElement().firstChild().firstChild();
            EXPECT_EQ(name.stringValue().size(), c.nameLength) << c.what;
        } else {
            EXPECT_NE(error.find("entities expand beyond"), std::string::npos) << c.what << ": " << error;
        }
    }
}
