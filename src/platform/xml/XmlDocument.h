#pragma once

#include "platform/codes/Failure.h"
#include "platform/xml/XmlArena.h"
#include "platform/xml/XmlNode.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct _xmlDoc;

namespace platform {

struct XmlPugixmlTree;

struct XmlParseOptions {
    // Repairs malformed markup instead of rejecting the document.
    bool repairMalformedMarkup = false;
    // Leaves out the whitespace-only text between elements.
    bool dropBlankText = false;
    // The tree will only be read: short texts are kept inside their nodes and the tree is built in an
    // arena of its own (XmlArena), which makes parsing and freeing it quicker but the tree unsafe to
    // change.
    bool readOnly = false;
    // Reads with libxml2 even where pugixml would build the same tree; REELKEEP_XML_PARSER=libxml2
    // in the environment does the same for every parse.
    bool useLibxml2 = false;
};

// Why a document could not be parsed.
enum class XmlParseFailure {
    Malformed,
    // Its entities would expand beyond kMaxEntityExpansionBytes, or refer to themselves.
    EntitiesTooLarge,
    OutOfMemory,
};

struct XmlParseError {
    XmlParseFailure kind = XmlParseFailure::Malformed;
    // The parser's description.
    std::string message;
};

// A parsed XML document that owns its tree. Move-only; the source of a move is left empty.
// External entities and DTDs are never fetched, and a document whose own entities would expand
// beyond a small bound is refused.
//
// A read-only parse that drops blank text is pugixml's, for speed, where pugixml builds exactly the
// tree libxml2 builds (UTF-8, no DTD, no namespaces, well-formed); libxml2 reads everything else.
class XmlDocument {
public:
    // The document, or why the data is not one: the parser's description as the failure's reason.
    static Result<XmlDocument> parse(std::string_view data, XmlParseOptions options);
    // The same, read from an open file, telling why it failed. The descriptor stays open. libxml2
    // reads the file as it goes; pugixml's tree holds the whole file, once, as the tree's text.
    static std::optional<XmlDocument> parseFile(int fd, XmlParseOptions options, XmlParseError& error);

    XmlDocument(XmlDocument&& other) noexcept;
    XmlDocument& operator=(XmlDocument&& other) noexcept;
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;
    ~XmlDocument();

    // The document node: the context for queries on the whole document.
    XmlNode node() const;
    XmlNode rootElement() const;

    // The document indented, in the encoding its declaration names (UTF-8 when it names none);
    // none when the library could not write it (out of memory).
    std::optional<std::string> prettyPrinted() const;

    // Whether pugixml built the tree.
    bool isPugixmlTree() const { return m_pugixml != nullptr; }

private:
    explicit XmlDocument(_xmlDoc* document);
    explicit XmlDocument(std::unique_ptr<XmlPugixmlTree> tree);
    friend void recordSubtreeDigests(XmlDocument& document);
    // A parser set up as the options ask, given to read, which returns the tree or none.
    template <class Read>
    static std::optional<XmlDocument> parsed(XmlParseOptions options, XmlParseError& error, Read read);
    // The checks every parsed tree passes; takes the tree and its arena.
    static std::optional<XmlDocument> checked(_xmlDoc* document, std::unique_ptr<XmlArena> arena, XmlParseError& error);
    void release();

    _xmlDoc* m_document = nullptr;
    std::unique_ptr<XmlArena> m_arena;
    std::unique_ptr<XmlPugixmlTree> m_pugixml;
};

} // namespace platform
