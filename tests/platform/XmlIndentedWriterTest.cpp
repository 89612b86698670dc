/*
 * Compares the indented output of pugixml trees with what libxml2 writes for the same text, byte
 * for byte. RandomDocument produces well-formed documents from a fixed seed; each is parsed once
 * with the fast options and once with libxml2 forced, and both are printed. The test also counts
 * how many fast parses really gave a pugixml tree, since a comparison of libxml2 with itself would
 * prove nothing.
 */
#include "platform/xml/XmlDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Allows a pugixml tree but does not guarantee one; isPugixmlTree tells which kind came out.
constexpr XmlParseOptions kFast = {.dropBlankText = true, .readOnly = true};
constexpr XmlParseOptions kLibxml2 = {.dropBlankText = true, .readOnly = true, .useLibxml2 = true};

// Random documents of the kinds a pugixml tree holds, with every escape libxml2 writes in them:
// markup characters, references to blanks and carriage returns, text beyond ASCII, sections,
// comments and instructions, with and without a declaration naming the encoding.
class RandomDocument {
public:
    explicit RandomDocument(unsigned seed) : m_random(seed) {}

    // Puts the parts in the order XML demands: declaration, document type, comment, root element,
    // instruction. The parts around the root, apart from the declaration, each appear in about one
    // document of four.
    std::string next()
    {
        static const std::vector<std::string> kDeclarations = {
            "",
            "<?xml version=\"1.0\"?>\n",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n",
            "<?xml version='1.0' encoding='utf-8' standalone='yes'?>",
        };
        std::string xml = pick(kDeclarations);
        if (chance(4))
            xml += "<!DOCTYPE root>\n";
        if (chance(4))
            xml += "<!-- before -->";
        xml += "<root" + attributes() + ">";
        content(xml, 1);
        xml += "</root>";
        if (chance(4))
            xml += "<?after all?>";
        return xml;
    }

private:
    static constexpr int kDeepest = 5;

    // True once in `in` draws on average, so chance(4) holds for a quarter of them.
    bool chance(int in) { return std::uniform_int_distribution<int>(1, in)(m_random) == 1; }

    // The list must not be empty, as size() - 1 would wrap around. The result refers into the
    // list, so the list has to outlive it; the callers pass static ones.
    const std::string& pick(const std::vector<std::string>& choices)
    {
        return choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(m_random)];
    }

    std::string characters(bool inAttribute)
    {
        // Carriage returns appear as references because a parser turns a literal one into a line
        // feed. The byte escapes are UTF-8 characters of two, three and four bytes.
        static const std::vector<std::string> kPieces = {
            "a",
            "Clip 1",
            " ",
            "&amp;",
            "&lt;",
            "&gt;",
            ">",
            "&quot;",
            "&apos;",
            "'",
            "&#13;",
            "&#10;",
            "&#9;",
            "\xC3\xA9",
            "\xE2\x80\x94",
            "\xF0\x9F\x8E\xAC",
            "&#x263A;",
            "01:00:00;00",
        };
        std::string text;
        const int pieces = std::uniform_int_distribution<int>(1, 6)(m_random);
        for (int i = 0; i < pieces; ++i) {
            const std::string& piece = pick(kPieces);
            // A literal quote would end the attribute's value; libxml2 reads an attribute holding '<'.
            if (inAttribute && piece == "'")
                text += "&apos;";
            else if (inAttribute && piece == "&lt;")
                text += "&gt;";
            else
                text += piece;
        }
        return text;
    }

    std::string attributes()
    {
        static const std::vector<std::string> kNames = {"id", "name", "MZ.Sequence", "version"};
        std::string text;
        std::vector<std::string> used;
        const int count = std::uniform_int_distribution<int>(0, 3)(m_random);
        for (int i = 0; i < count; ++i) {
            const std::string& name = pick(kNames);
            // An element may not carry the same attribute twice, so a repeated name is dropped and
            // the element ends up with fewer than `count`.
            if (std::find(used.begin(), used.end(), name) != used.end())
                continue;
            used.push_back(name);
            text += " " + name + "='" + characters(true) + "'";
        }
        return text;
    }

    // An element's content: text alone, or elements, sections, comments and instructions.
    void content(std::string& xml, int depth)
    {
        // Bounds the recursion: the root's content has depth 1, and at depth 5 only text is
        // written. One in four of these places stays empty, which yields elements without content.
        if (depth >= kDeepest || chance(3)) {
            if (!chance(4))
                xml += characters(false);
            return;
        }
        static const std::vector<std::string> kNames = {"clip", "name", "in", "out", "file", "rate"};
        const int children = std::uniform_int_distribution<int>(1, 4)(m_random);
        for (int i = 0; i < children; ++i) {
            // The draws follow one another, so later kinds get a share of what is left: comments
            // 1/6, instructions 5/36, sections 25/288, and child elements the remaining 175/288,
            // about 61%.
            if (chance(6)) {
                xml += "<!--" + std::string(chance(2) ? " a note " : "x>y") + "-->";
            } else if (chance(6)) {
                xml += chance(2) ? "<?pi data ?>" : "<?empty?>";
            } else if (chance(8)) {
                xml += "<![CDATA[<x> & y]]>";
            } else {
                const std::string& name = pick(kNames);
                // Adds a line break and tabs that dropBlankText should remove again, so the
                // indentation compared is the writer's own.
                xml += "\n" + std::string(static_cast<std::size_t>(depth), '\t') + "<" + name + attributes();
                if (chance(5)) {
                    xml += "/>";
                    continue;
                }
                xml += ">";
                content(xml, depth + 1);
                xml += "</" + name + ">";
            }
        }
        xml += "\n";
    }

    // All draws come from this one generator, so adding or removing a single draw changes every
    // document after it.
    std::mt19937 m_random;
};

TEST(XmlIndentedWriter, indentsRandomDocumentsToTheBytesLibxml2Writes)
{
    // This setting asks for libxml2 in place of pugixml, which would leave the writer under test
    // unused.
    const char* parser = std::getenv("REELKEEP_XML_PARSER");
    if (parser && std::string(parser) == "libxml2")
        GTEST_SKIP() << "REELKEEP_XML_PARSER=libxml2: no pugixml tree to write";
    RandomDocument documents(20270102);
    int writtenFromPugixml = 0;
    constexpr int kDocuments = 400;
    for (int i = 0; i < kDocuments; ++i) {
        const std::string xml = documents.next();
        Result<XmlDocument> fast = XmlDocument::parse(xml, kFast);
        Result<XmlDocument> slow = XmlDocument::parse(xml, kLibxml2);
        // A parse failure on either side ends the test and prints the document, since the
        // generator is meant to write only well-formed ones.
        ASSERT_TRUE(fast && slow) << xml;
        writtenFromPugixml += fast->isPugixmlTree() ? 1 : 0;
        ASSERT_EQ(fast->prettyPrinted(), slow->prettyPrinted()) << xml;
    }
    // Most of them must have been pugixml's, or the writer was hardly tried.
    EXPECT_GT(writtenFromPugixml, kDocuments / 2);
}

} // namespace
