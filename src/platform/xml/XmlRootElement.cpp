/*
 * Streams through the file with libxml2's reader and stops at the first element node, skipping
 * what comes before it, such as comments or a document type.
 */
#include "platform/xml/XmlRootElement.h"

#include "platform/xml/XmlLibrary.h"

#include <libxml/xmlreader.h>

#include <memory>

namespace platform {

namespace {
struct ReaderFree {
    void operator()(xmlTextReader* reader) const { xmlFreeTextReader(reader); }
};
} // namespace

std::optional<std::string> rootElementNameOfFile(const std::string& path)
{
    ensureXmlLibrary();
    const std::unique_ptr<xmlTextReader, ReaderFree> reader(
        xmlReaderForFile(path.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!reader)
        return std::nullopt;
    // Read returns 0 at the end and -1 on an error; either ends the loop without a name.
    while (xmlTextReaderRead(reader.get()) == 1) {
        if (xmlTextReaderNodeType(reader.get()) != XML_READER_TYPE_ELEMENT)
            continue;
        // The qualified name, prefix included; the reader owns it, so it is copied before the
        // reader is freed.
        const xmlChar* name = xmlTextReaderConstName(reader.get());
        return name ? std::optional<std::string>(reinterpret_cast<const char*>(name)) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace platform
