/*
 * Checks that read-only documents parsed by libxml2 with arena memory match ordinary ones: same
 * tree, same error text, and memory that goes back when the document is released. Most tests go
 * through parsedReadOnly and compare with a plain parse of the same text. One test works on an
 * arena directly, making it current with XmlArena::Use and calling libxml2's allocation functions.
 */
#include "platform/xml/XmlArena.h"

#include "platform/xml/XmlDocument.h"

#include "TestPaths.h"

#include <libxml/xmlmemory.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Returns an empty text when the file cannot be opened.
std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The arena is libxml2's: pugixml would otherwise build these trees.
Result<XmlDocument> parsedReadOnly(std::string_view xml)
{
    return XmlDocument::parse(xml, {.dropBlankText = true, .readOnly = true, .useLibxml2 = true});
}

// Resident memory of this process, in bytes.
std::size_t residentBytes()
{
    // The first field is the total size and is read only to get past it; the second is the
    // resident size in pages. If the file cannot be read, the result is 0.
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// A document of about `clips` clip items, a few hundred bytes each.
std::string manyClips(int clips)
{
    std::string xml = "<xmeml version=\"5\"><sequence><media><video><track>";
    for (int clip = 0; clip < clips; ++clip) {
        const std::string n = std::to_string(clip);
        xml += "<clipitem id=\"clipitem-" + n + "\"><name>A clip with a name longer than a node holds " + n +
               "</name><in>" + n + "</in><out>" + n + "0</out><file id=\"file-" + n +
               "\"><pathurl>file://localhost/Volumes/Media/Footage/Card%20" + n + ".mov</pathurl></file></clipitem>";
    }
    return xml + "</track></video></media></sequence></xmeml>";
}

} // namespace

TEST(XmlArena, AReadOnlyParseBuildsTheSameTreeAsAnyOther)
{
    REQUIRE_SAMPLE(testpaths::xmemlSamplesDir());
    for (const fs::directory_entry& entry : fs::directory_iterator(testpaths::xmemlSamplesDir())) {
        if (entry.path().extension() != ".xml")
            continue;
        const std::string xml = readAll(entry.path());
        const Result<XmlDocument> plain = XmlDocument::parse(xml, {.dropBlankText = true});
        const Result<XmlDocument> readOnly = parsedReadOnly(xml);
        ASSERT_TRUE(plain && readOnly) << entry.path() << ": " << plain.failure().text() << readOnly.failure().text();
        // Equal printed text stands in for equal trees, so blank text is dropped in both parses.
        EXPECT_EQ(readOnly->prettyPrinted(), plain->prettyPrinted()) << entry.path();
    }
}

TEST(XmlArena, AMalformedDocumentIsRefusedWithTheParsersReason)
{
    // The name element is still open when sequence is closed.
    const std::string xml = "<xmeml><sequence><name>Cut</sequence></xmeml>";
    const Result<XmlDocument> plain = XmlDocument::parse(xml, {.dropBlankText = true});
    const Result<XmlDocument> readOnly = parsedReadOnly(xml);
    EXPECT_FALSE(plain);
    EXPECT_FALSE(readOnly);
    EXPECT_FALSE(readOnly.failure().reason.empty());
    EXPECT_EQ(readOnly.failure().text(), plain.failure().text());
}

TEST(XmlArena, LibraryAllocationsAreAlignedAndKeepTheirBytesWhenTheyGrow)
{
    // The allocator is set up with the library, by its first use.
    ASSERT_TRUE(parsedReadOnly("<a/>"));
    XmlArena arena;
    // Declared after the arena, so it stops being the current one before it is destroyed.
    const XmlArena::Use use(arena);
    // Sizes from one byte to 1 MiB; 1 and 7 would expose an allocator that does not round up to
    // its alignment.
    for (const std::size_t size :
         {std::size_t{1}, std::size_t{7}, std::size_t{24}, std::size_t{120}, std::size_t{4096}, std::size_t{1} << 20}) {
        auto* bytes = static_cast<char*>(xmlMalloc(size));
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bytes) % 16, 0U) << size;
        std::memset(bytes, 'r', size);
        // The block may move when it grows, so from here on only the new pointer is used; the
        // first `size` bytes must have come along.
        auto* grown = static_cast<char*>(xmlRealloc(bytes, size * 3));
        ASSERT_NE(grown, nullptr);
        EXPECT_EQ(std::string(grown, size), std::string(size, 'r')) << size;
        xmlFree(grown);
    }
    // String copies go through a function pointer of their own in libxml2, separate from
    // xmlMalloc, so they are tried separately.
    char* copy = xmlMemStrdup("Interview");
    EXPECT_STREQ(copy, "Interview");
    xmlFree(copy);
}

TEST(XmlArena, ADocumentGivesItsMemoryBackWhenReleasedOnAnyThread)
{
    const std::string xml = manyClips(20'000);
    // A first parse gets one-time setup and memory the process keeps anyway into the starting
    // figure, so that only growth per round is measured.
    ASSERT_TRUE(parsedReadOnly(xml));
    const std::size_t before = residentBytes();
    for (int round = 0; round < 8; ++round) {
        Result<XmlDocument> parsed = parsedReadOnly(xml);
        ASSERT_TRUE(parsed) << parsed.failure().text();
        std::optional<XmlDocument> document(std::move(parsed).value());
        // Destroys the document on a thread other than the one that parsed it. Joining at once
        // keeps the captured reference valid and at most one tree alive per round.
        std::thread([&document] { document.reset(); }).join();
    }
    // Eight trees of this size kept would be far more than one block's worth.
    EXPECT_LT(residentBytes(), before + (std::size_t{64} << 20));
}
