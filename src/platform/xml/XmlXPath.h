#pragma once

#include "platform/xml/XmlNode.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

struct _xmlXPathCompExpr;

namespace platform {

// A compiled XPath expression. Move-only; the compiled form is read-only once built and is
// evaluated in a fresh context on every call, so one expression may serve any number of documents.
class XmlXPath {
public:
    // On a syntax error: none, with the library's description in error.
    static std::optional<XmlXPath> compile(std::string_view expression, std::string& error);
    // The calling thread's compiled copy of expression, compiled on first use; none on a syntax error.
    static const XmlXPath* cached(std::string_view expression, std::string& error);

    XmlXPath(XmlXPath&& other) noexcept;
    XmlXPath& operator=(XmlXPath&& other) noexcept;
    XmlXPath(const XmlXPath&) = delete;
    XmlXPath& operator=(const XmlXPath&) = delete;
    ~XmlXPath();

    // Evaluates with context as the context node. Results that are not node sets select nothing.
    XPathResult evaluate(XmlNode context, std::initializer_list<XPathVariable> variables = {}) const;

private:
    explicit XmlXPath(_xmlXPathCompExpr* compiled) : m_compiled(compiled) {}

    _xmlXPathCompExpr* m_compiled = nullptr;
};

} // namespace platform
