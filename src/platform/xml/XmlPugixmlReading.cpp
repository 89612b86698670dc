#include "platform/xml/XmlPugixmlReading.h"

#include "platform/files/FullRead.h"
#include "platform/xml/XmlLibrary.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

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

char* pugixmlBuffer(std::size_t size) { return static_cast<char*>(pugi::get_memory_allocation_function()(size)); }

void freePugixmlBuffer(char* buffer) { pugi::get_memory_deallocation_function()(buffer); }

// Collects what pugixml writes. A carriage return there came from a character reference (the
// documents pugixml reads have no other), and goes back as one, or libxml2 would read a line feed.
class StringWriter final : public pugi::xml_writer {
public:
    void write(const void* data, std::size_t size) override
    {
        for (const char c : std::string_view(static_cast<const char*>(data), size)) {
            if (c == '\r')
                text += "&#13;";
            else
                text += c;
        }
    }
    std::string text;
};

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
    return pugixmlTreeOf(buffer, text.size());
}

std::unique_ptr<XmlPugixmlTree> pugixmlTreeOfFile(int fd)
{
    ensureXmlLibrary();
    struct stat status {};
    const off_t start = ::lseek(fd, 0, SEEK_CUR);
    if (start < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < start)
        return nullptr;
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
    if (!tree)
        ::lseek(fd, start, SEEK_SET);
    return tree;
}

std::optional<std::string> prettyPrintedThroughLibxml2(const XmlPugixmlTree& tree)
{
    StringWriter writer;
    if (!tree.documentType.empty())
        writer.text = "<!DOCTYPE " + tree.documentType + ">";
    tree.document.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    const int flags = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOBLANKS;
    xmlDoc* document = xmlReadMemory(writer.text.data(), static_cast<int>(writer.text.size()), nullptr, nullptr, flags);
    if (!document)
        return std::nullopt;
    if (!tree.declaredStandalone.empty())
        document->standalone = tree.declaredStandalone == "yes" ? 1 : 0;
    const char* encoding = tree.declaredEncoding.empty() ? nullptr : tree.declaredEncoding.c_str();
    std::optional<std::string> text = indentedText(document, encoding);
    xmlFreeDoc(document);
    return text;
}

} // namespace platform
