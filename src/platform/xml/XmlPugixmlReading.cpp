/*
 * Brings text or the rest of a file into a buffer and hands it to pugixmlTreeOf, which parses it
 * in place. An empty result sends the caller to libxml2.
 */
#include "platform/xml/XmlPugixmlReading.h"

#include "platform/files/FullRead.h"
#include "platform/xml/XmlLibrary.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

bool libxml2IsAskedFor()
{
    const char* parser = std::getenv("REELKEEP_XML_PARSER");
    return parser && std::string_view(parser) == "libxml2";
}

// Uses pugixml's own allocator because the document takes the buffer over and releases it with the
// matching function.
char* pugixmlBuffer(std::size_t size) { return static_cast<char*>(pugi::get_memory_allocation_function()(size)); }

void freePugixmlBuffer(char* buffer) { pugi::get_memory_deallocation_function()(buffer); }

} // namespace

bool pugixmlMayRead(const XmlParseOptions& options)
{
    return options.readOnly && options.dropBlankText && !options.repairMalformedMarkup && !options.useLibxml2 &&
           !libxml2IsAskedFor();
}

std::unique_ptr<XmlPugixmlTree> pugixmlTreeOfText(std::string_view text)
{
    ensureXmlLibrary();
    char* buffer = pugixmlBuffer(text.size());
    if (!buffer)
        return nullptr;
    std::memcpy(buffer, text.data(), text.size());
    // The buffer is given away here, even if no tree comes back, so it must not be freed
    // afterwards.
    return pugixmlTreeOf(buffer, text.size());
}

std::unique_ptr<XmlPugixmlTree> pugixmlTreeOfFile(int fd)
{
    ensureXmlLibrary();
    struct stat status {};
    const off_t start = ::lseek(fd, 0, SEEK_CUR);
    // Pipes, which cannot seek, and anything else but a regular file are turned away before a byte
    // is read.
    if (start < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < start)
        return nullptr;
    // Only what follows the current offset counts: 1000 bytes with the offset at 200 leave 800.
    const auto size = static_cast<std::size_t>(status.st_size - start);
    char* buffer = pugixmlBuffer(size);
    if (!buffer)
        return nullptr;
    // A file that grows meanwhile is read as far as it was; one that shrinks goes to libxml2.
    std::unique_ptr<XmlPugixmlTree> tree;
    if (platform::readFully(fd, buffer, size) == static_cast<ssize_t>(size))
        tree = pugixmlTreeOf(buffer, size);
    else
        freePugixmlBuffer(buffer);
    // Covers both a short read and a refused parse, so libxml2 can start from the same byte.
    if (!tree)
        ::lseek(fd, start, SEEK_SET);
    return tree;
}

} // namespace platform
