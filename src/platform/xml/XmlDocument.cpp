/*
 * Reads XML from memory or a descriptor into a document held by one of two trees. pugixml is tried
 * first where pugixmlMayRead allows the options; when it gives no tree, libxml2 reads the input
 * through parsed, and checked then applies the entity limit and requires a root element. The
 * accessors look at the pugixml tree first and fall back to the libxml2 one. Ownership moves with
 * the document, and release frees the libxml2 tree before its arena.
 */
#include "platform/xml/XmlDocument.h"

#include "platform/xml/XmlEntityLimit.h"
#include "platform/xml/XmlLibrary.h"
#include "platform/xml/XmlPugixmlReading.h"
#include "platform/xml/XmlPugixmlTree.h"
#include "platform/xml/XmlPugixmlWriter.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <climits>
#include <memory>
#include <new>
#include <optional>

namespace platform {
namespace {

struct ParserDeleter {
    // Freeing the context leaves the document it built alone, so the tree outlives the parser.
    void operator()(xmlParserCtxt* parser) const { xmlFreeParserCtxt(parser); }
};

// Whether the parse on this thread has run out of memory. The parser stops then, and the errors it
// reports on the way out hide the first one.
thread_local bool tRanOutOfMemory = false;

void noteError(void*, xmlError* error)
{
    if (error && error->code == XML_ERR_NO_MEMORY)
        tRanOutOfMemory = true;
}

XmlParseFailure kindOf(const xmlError* error)
{
    if (tRanOutOfMemory)
        return XmlParseFailure::OutOfMemory;
    // The library's own guard against entities that expand without end.
    if (error && error->code == XML_ERR_ENTITY_LOOP)
        return XmlParseFailure::EntitiesTooLarge;
    // A missing error record also ends up here.
    return XmlParseFailure::Malformed;
}

std::string describe(const xmlError* error)
{
    if (!error || !error->message)
        return "The document could not be parsed.";
    std::string text = error->message;
    // libxml2 ends its messages with a line break, which would otherwise stand before the line
    // number.
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    if (error->line > 0)
        text += " (line " + std::to_string(error->line) + ")";
    return text;
}

int optionsFor(XmlParseOptions options)
{
    // Errors are reported to the caller, not printed; nothing is fetched from the network.
    int flags = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    if (options.repairMalformedMarkup)
        flags |= XML_PARSE_RECOVER;
    if (options.dropBlankText)
        flags |= XML_PARSE_NOBLANKS;
    // Compact text nodes keep short strings inside the node itself, which libxml2 allows only for
    // trees that are not modified afterwards.
    if (options.readOnly)
        flags |= XML_PARSE_COMPACT;
    return flags;
}

} // namespace

// Read is called with the parser context and the option flags, and returns a document the caller
// owns, or null.
template <class Read>
std::optional<XmlDocument> XmlDocument::parsed(XmlParseOptions options, XmlParseError& error, Read read)
{
    ensureXmlLibrary();
    error = {};
    std::unique_ptr<XmlArena> arena = options.readOnly ? std::make_unique<XmlArena>() : nullptr;
    xmlDoc* document = nullptr;
    {
        // Declared before the parser, so it is destroyed after it: the context is created and
        // freed while the arena is in use. The arena itself lies outside this scope and outlives
        // both.
        std::optional<XmlArena::Use> use;
        if (arena)
            use.emplace(*arena);
        std::unique_ptr<xmlParserCtxt, ParserDeleter> parser(xmlNewParserCtxt());
        if (!parser) {
            error = {XmlParseFailure::OutOfMemory, "Out of memory."};
            return std::nullopt;
        }
        // The flag belongs to the thread and may still be set from an earlier parse.
        tRanOutOfMemory = false;
        parser->sax->serror = noteError;
        document = read(parser.get(), optionsFor(options));
        // What the parser had read when memory ran out is not the document.
        if (document && tRanOutOfMemory) {
            xmlFreeDoc(document);
            document = nullptr;
        }
        if (!document) {
            // Must be read before the scope ends, because the error record belongs to the context;
            // describe copies the message out.
            const xmlError* last = xmlCtxtGetLastError(parser.get());
            error = {kindOf(last), describe(last)};
        }
        // The thread's copy of the last error may point into the arena, which can go before the thread.
        if (arena)
            xmlResetLastError();
    }
    if (!document)
        return std::nullopt;
    return checked(document, std::move(arena), error);
}

Result<XmlDocument> XmlDocument::parse(std::string_view data, XmlParseOptions options)
{
    // xmlCtxtReadMemory takes the size as an int, so a larger one would not survive the cast
    // below.
    if (data.size() > static_cast<std::size_t>(INT_MAX))
        return Failure{{}, {}, 0, "The document is too large to be parsed."};
    if (pugixmlMayRead(options)) {
        // A null tree is not yet a failure: libxml2 then reads the same text, and its error is the
        // one reported.
        if (std::unique_ptr<XmlPugixmlTree> tree = pugixmlTreeOfText(data))
            return XmlDocument(std::move(tree));
    }
    XmlParseError failure;
    std::optional<XmlDocument> document = parsed(options, failure, [data](xmlParserCtxt* parser, int flags) {
        return xmlCtxtReadMemory(parser, data.data(), static_cast<int>(data.size()), nullptr, nullptr, flags);
    });
    if (!document)
        return Failure{{}, {}, 0, std::move(failure.message)};
    return std::move(*document);
}

std::optional<XmlDocument> XmlDocument::parseFile(int fd, XmlParseOptions options, XmlParseError& error)
{
    if (pugixmlMayRead(options)) {
        if (std::unique_ptr<XmlPugixmlTree> tree = pugixmlTreeOfFile(fd)) {
            // This path bypasses parsed, which otherwise clears the caller's error.
            error = {};
            return XmlDocument(std::move(tree));
        }
    }
    return parsed(options, error, [fd](xmlParserCtxt* parser, int flags) {
        return xmlCtxtReadFd(parser, fd, nullptr, nullptr, flags);
    });
}

std::optional<XmlDocument> XmlDocument::checked(_xmlDoc* document, std::unique_ptr<XmlArena> arena,
                                                XmlParseError& error)
{
    // Taking ownership first means that both refusals below free the tree and its arena when
    // result goes out of scope.
    XmlDocument result(document);
    result.m_arena = std::move(arena);
    if (!entityExpansionWithinLimit(document)) {
        error = {XmlParseFailure::EntitiesTooLarge,
                 "The document's entities expand beyond " + std::to_string(kMaxEntityExpansionBytes) + " bytes."};
        return std::nullopt;
    }
    // A parse that repairs markup can return a document without any element.
    if (!result.rootElement()) {
        error = {XmlParseFailure::Malformed, "Document is empty"};
        return std::nullopt;
    }
    return result;
}

XmlDocument::XmlDocument(_xmlDoc* document) : m_document(document) {}

XmlDocument::XmlDocument(std::unique_ptr<XmlPugixmlTree> tree) : m_pugixml(std::move(tree)) {}

XmlDocument::XmlDocument(XmlDocument&& other) noexcept
    : m_document(other.m_document), m_arena(std::move(other.m_arena)), m_pugixml(std::move(other.m_pugixml))
{
    // Otherwise both destructors would free the same tree.
    other.m_document = nullptr;
}

XmlDocument& XmlDocument::operator=(XmlDocument&& other) noexcept
{
    if (this != &other) {
        // Frees the current tree before taking over the other; without the self-assignment test
        // that would destroy the very tree being assigned.
        release();
        m_document = other.m_document;
        other.m_document = nullptr;
        m_arena = std::move(other.m_arena);
        m_pugixml = std::move(other.m_pugixml);
    }
    return *this;
}

XmlDocument::~XmlDocument() { release(); }

// The tree first: what it holds outside its arena goes back to the system allocator.
void XmlDocument::release()
{
    // xmlFreeDoc walks the nodes, many of which may lie in the arena, so the arena's blocks must
    // still be mapped here.
    if (m_document)
        xmlFreeDoc(m_document);
    m_document = nullptr;
    m_arena.reset();
    m_pugixml.reset();
}

XmlNode XmlDocument::node() const
{
    if (m_pugixml)
        return XmlNode::ofPugixml(m_pugixml->document.internal_object());
    // libxml2 lays out the common leading fields of a document like those of a node, so the
    // document can stand as the top node. A moved-from document gives a null one.
    return XmlNode(reinterpret_cast<_xmlNode*>(m_document));
}

XmlNode XmlDocument::rootElement() const
{
    if (m_pugixml)
        return XmlNode::ofPugixml(m_pugixml->document.document_element().internal_object());
    return XmlNode(m_document ? xmlDocGetRootElement(m_document) : nullptr);
}

std::optional<std::string> XmlDocument::prettyPrinted() const
{
    if (m_pugixml) {
        // Running out of memory while writing becomes an empty result instead of an exception.
        try {
            return indentedPugixmlText(*m_pugixml);
        } catch (const std::bad_alloc&) {
            return std::nullopt;
        }
    }
    if (!m_document)
        return std::nullopt;
    // Parsing has already refused a declared encoding that the library cannot convert.
    return indentedText(m_document, reinterpret_cast<const char*>(m_document->encoding));
}

} // namespace platform
