#pragma once

#include "platform/XmlNode.h"

#include <optional>
#include <string>
#include <string_view>

struct _xmlDoc;

namespace platform {

struct XmlParseOptions {
    // Repairs malformed markup instead of rejecting the document.
    bool repairMalformedMarkup = false;
    // Leaves out the whitespace-only text between elements.
    bool dropBlankText = false;
    // The tree will only be read: short texts are kept inside their nodes, which saves an allocation
    // each but leaves the tree unsafe to change.
    bool readOnly = false;
};

// A parsed XML document that owns its tree. Move-only; the source of a move is left empty.
// External entities and DTDs are never fetched, and a document whose own entities would expand
// beyond a small bound is refused.
class XmlDocument {
public:
    // None when the data is not a document; error then holds the parser's description.
    static std::optional<XmlDocument> parse(std::string_view data, XmlParseOptions options, std::string& error);
    static std::optional<XmlDocument> parse(std::string_view data, XmlParseOptions options);
    // The same, read from an open file as the parser goes, so that the file's bytes are never held
    // whole. The descriptor stays open.
    static std::optional<XmlDocument> parseFile(int fd, XmlParseOptions options, std::string& error);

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

private:
    explicit XmlDocument(_xmlDoc* document) : m_document(document) {}
    // The checks every parsed document passes; takes the tree, or the parser's error when there is none.
    static std::optional<XmlDocument> checked(_xmlDoc* document, void* parser, std::string& error);

    _xmlDoc* m_document = nullptr;
};

} // namespace platform
