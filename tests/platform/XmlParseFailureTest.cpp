/*
 * Writes small documents to temporary files, parses them through XmlDocument::parseFile and checks
 * which kind of failure comes back, if one does. The table of cases runs in the test process
 * itself. The case that needs a shortage of memory runs in a forked child, so the limit on address
 * space dies with that child, and the kind of failure travels back as its exit status.
 */
#include "platform/xml/XmlDocument.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

namespace {

// A file holding xml, read from its start.
std::FILE* fileHolding(const std::string& xml)
{
    // The caller closes the file, and closing it also deletes it.
    std::FILE* file = std::tmpfile();
    std::fwrite(xml.data(), 1, xml.size(), file);
    std::rewind(file);
    return file;
}

// The parse of a file holding xml; none when it parsed.
std::optional<XmlParseError> failureOf(const std::string& xml)
{
    std::FILE* file = fileHolding(xml);
    XmlParseError error;
    const std::optional<XmlDocument> document =
        XmlDocument::parseFile(::fileno(file), {.dropBlankText = true, .readOnly = true}, error);
    std::fclose(file);
    return document ? std::nullopt : std::optional<XmlParseError>(error);
}

// A short document that expands to a long one: a stands for 1000 characters, b for 100 times a,
// which is 100,000, and the name holds b 20 times, so about 1.5 KB of text asks for 2,000,000
// characters.
std::string wideEntities()
{
    std::string xml = "<!DOCTYPE xmeml [\n<!ENTITY a \"" + std::string(1000, 'a') + "\">\n<!ENTITY b \"";
    for (int i = 0; i < 100; ++i)
        xml += "&a;";
    xml += "\">\n]>\n<xmeml><name>";
    for (int i = 0; i < 20; ++i)
        xml += "&b;";
    return xml + "</name></xmeml>\n";
}

bool runsUnderAddressSanitizer()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
    return __has_feature(address_sanitizer);
#else
    return false;
#endif
}

// The kind of failure of a parse of xml in a child whose address space may grow by only headroom
// bytes; -1 when the document parsed.
int kindInAChildWithLittleMemory(const std::string& xml, rlim_t headroom)
{
    std::FILE* file = fileHolding(xml);
    const pid_t child = ::fork();
    if (child == 0) {
        // Measured in the child after the fork, so that headroom counts from what is already
        // mapped, the copy of xml included. The first number in statm is the total program size in
        // pages.
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const rlim_t size = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + headroom;
        const rlimit limit{size, size};
        ::setrlimit(RLIMIT_AS, &limit);
        XmlParseError error;
        // The status 100 stands for a document that parsed, apart from the kinds of failure.
        // Leaving through _exit skips the exit handlers and the rest of the test run that the
        // child inherited.
        const bool parsed = XmlDocument::parseFile(::fileno(file), {}, error).has_value();
        ::_exit(parsed ? 100 : static_cast<int>(error.kind));
    }
    std::fclose(file);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal gives -2, which is neither a kind of failure nor the -1 of a
    // parsed document.
    if (!WIFEXITED(status))
        return -2;
    return WEXITSTATUS(status) == 100 ? -1 : WEXITSTATUS(status);
}

} // namespace

TEST(XmlParseFailure, TheParseTellsWhyADocumentIsRefused)
{
    const struct {
        const char* what;
        std::string xml;
        std::optional<XmlParseFailure> kind;
    } cases[] = {
        {"a whole document", "<xmeml><name>A &amp; B</name></xmeml>", std::nullopt},
        {"an unclosed element", "<xmeml><sequence>", XmlParseFailure::Malformed},
        {"an empty file", "", XmlParseFailure::Malformed},
        {"an undeclared entity", "<xmeml>&nowhere;</xmeml>", XmlParseFailure::Malformed},
        {"entities beyond the limit", wideEntities(), XmlParseFailure::EntitiesTooLarge},
        {"an entity that refers to itself", "<!DOCTYPE xmeml [<!ENTITY a \"x&a;\">]><xmeml>&a;</xmeml>",
         XmlParseFailure::EntitiesTooLarge},
    };
    for (const auto& c : cases) {
        const std::optional<XmlParseError> failure = failureOf(c.xml);
        // Fatal, because *c.kind below may be read only when both sides agree that there is a
        // failure.
        ASSERT_EQ(failure.has_value(), c.kind.has_value()) << c.what;
        if (failure) {
            EXPECT_EQ(failure->kind, *c.kind) << c.what << ": " << failure->message;
            EXPECT_FALSE(failure->message.empty()) << c.what;
        }
    }
}

// A parse that runs out of memory part way fails as such, rather than giving the part it had read.
TEST(XmlParseFailure, RunningOutOfMemoryIsToldApartFromAMalformedDocument)
{
    if (runsUnderAddressSanitizer())
        GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
    // Two million elements of 7 bytes make 14 MB of text. With 64 MiB of headroom the parse has
    // about 33 bytes for each element, too few for a tree of them.
    std::string xml = "<xmeml>";
    for (int i = 0; i < 2'000'000; ++i)
        xml += "<clip/>";
    xml += "</xmeml>";
    EXPECT_EQ(kindInAChildWithLittleMemory(xml, 64u << 20), static_cast<int>(XmlParseFailure::OutOfMemory));
}
