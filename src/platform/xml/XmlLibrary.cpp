#include "platform/xml/XmlLibrary.h"

#include "platform/xml/XmlArena.h"

#include <libxml/parser.h>

#include <mutex>

namespace platform {

void ensureXmlLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (installXmlArenaAllocator())
            installPugixmlArenaAllocator();
        xmlInitParser();
    });
}

} // namespace platform
