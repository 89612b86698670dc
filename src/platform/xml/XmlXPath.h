#pragma once

#include "platform/codes/Failure.h"
#include "platform/xml/XmlNode.h"

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct _xmlXPathCompExpr;

namespace platform {

struct PugixmlQuery;

// A compiled XPath expression. Move-only. One expression may serve any number of documents, of
// either parser's trees, on one thread at a time: libxml2's compiled form is read-only once built
// and evaluated in a fresh context on every call; pugixml's is compiled on its first use on a
// pugixml tree, with the names of the variables it is given.
class XmlXPath {
public:
    // The compiled expression, or on a syntax error the library's description as the failure's reason.
    static Result<XmlXPath> compile(std::string_view expression);
    // The calling thread's compiled copy of expression, compiled on first use; a syntax error fails as
    // compile does.
    static Result<const XmlXPath*> cached(std::string_view expression);

    XmlXPath(XmlXPath&& other) noexcept;
    XmlXPath& operator=(XmlXPath&& other) noexcept;
    XmlXPath(const XmlXPath&) = delete;
    XmlXPath& operator=(const XmlXPath&) = delete;
    ~XmlXPath();

    // Evaluates with context as the context node. Results that are not node sets select nothing.
    XPathResult evaluate(XmlNode context, std::initializer_list<XPathVariable> variables = {}) const;

private:
    XmlXPath(_xmlXPathCompExpr* compiled, std::string expression);
    XPathResult evaluateOnPugixml(XmlNode context, std::initializer_list<XPathVariable> variables) const;

    _xmlXPathCompExpr* m_compiled = nullptr;
    std::string m_expression;
    mutable std::unique_ptr<PugixmlQuery> m_pugixml;
};

} // namespace platform
