/*
 * Installs the arena allocators and starts libxml2 once per process, and writes libxml2 documents
 * out as indented strings.
 */
#include "platform/xml/XmlLibrary.h"

#include "platform/xml/XmlArena.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <mutex>

namespace platform {

void ensureXmlLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // The allocators go in before xmlInitParser, so that libxml2 does not allocate with one
        // and free with another.
        if (installXmlArenaAllocator())
            installPugixmlArenaAllocator();
        xmlInitParser();
    });
}

std::optional<std::string> indentedText(xmlDoc* document, const char* encoding)
{
    xmlChar* bytes = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(document, &bytes, &size, encoding, 1);
    if (!bytes)
        return std::nullopt;
    std::string text(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
    xmlFree(bytes);
    return text;
}

} // namespace platform
