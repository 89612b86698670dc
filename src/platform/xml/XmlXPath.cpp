/*
 * Compiles XPath expressions and evaluates them on trees of either parser. An expression is
 * compiled by libxml2 up front, directly or through a per-thread cache, and evaluation then picks
 * the engine by the kind of tree the context node belongs to. On the libxml2 side, compiling and
 * evaluating both run in a short-lived context whose error callback writes into a string of the
 * caller's. Failures therefore come back as text, not as printed messages.
 */
#include "platform/xml/XmlXPath.h"

#include "platform/xml/XmlLibrary.h"
#include "platform/xml/XmlPugixmlQuery.h"

#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <functional>
#include <memory>
#include <unordered_map>

namespace platform {
namespace {

// Keeps the first error of an XPath context instead of letting the library print it.
void keepError(void* userData, xmlErrorPtr error)
{
    auto* description = static_cast<std::string*>(userData);
    if (!description->empty() || !error)
        return;
    *description = error->message ? error->message : "XPath error";
    // The library's messages end in a line break, which is cut off here along with trailing
    // spaces.
    while (!description->empty() && (description->back() == '\n' || description->back() == ' '))
        description->pop_back();
}

struct ContextDeleter {
    void operator()(xmlXPathContext* context) const { xmlXPathFreeContext(context); }
};
using ContextPtr = std::unique_ptr<xmlXPathContext, ContextDeleter>;

struct ObjectDeleter {
    void operator()(xmlXPathObject* object) const { xmlXPathFreeObject(object); }
};
using ObjectPtr = std::unique_ptr<xmlXPathObject, ObjectDeleter>;

// The context keeps the address of error, so that string must stay in place for as long as the
// context lives. Both callers declare it before the context, so it is destroyed after it.
ContextPtr newContext(xmlDoc* document, std::string& error)
{
    ContextPtr context(xmlXPathNewContext(document));
    if (!context) {
        error = "out of memory";
        return context;
    }
    context->userData = &error;
    context->error = keepError;
    return context;
}

// Together with std::equal_to<>, this lets the cache be searched by string_view without building a
// string for each lookup.
struct TransparentHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// The program queries a fixed set of expressions; the bound only matters if a caller builds many.
constexpr std::size_t kCacheLimit = 512;

} // namespace

Result<XmlXPath> XmlXPath::compile(std::string_view expression)
{
    ensureXmlLibrary();
    std::string error;
    ContextPtr context = newContext(nullptr, error);
    if (!context)
        return Failure{{}, {}, 0, error};
    // The library needs a null-terminated string, which a string_view does not promise.
    const std::string text(expression);
    xmlXPathCompExpr* compiled = xmlXPathCtxtCompile(context.get(), reinterpret_cast<const xmlChar*>(text.c_str()));
    if (!compiled)
        return Failure{{}, {}, 0, error.empty() ? "Invalid expression" : error};
    return XmlXPath(compiled, text);
}

Result<const XmlXPath*> XmlXPath::cached(std::string_view expression)
{
    // Per thread, so that no two threads ever share a compiled expression.
    thread_local std::unordered_map<std::string, XmlXPath, TransparentHash, std::equal_to<>> cache;
    if (auto found = cache.find(expression); found != cache.end())
        return &found->second;
    Result<XmlXPath> compiled = compile(expression);
    // Failures are not cached: a faulty expression is compiled again each time it is asked for.
    if (!compiled)
        return compiled.failure();
    // Clearing destroys every cached expression, so pointers returned earlier on this thread end
    // here. Growth alone does not move the entries, so up to this point those pointers stay valid.
    if (cache.size() >= kCacheLimit)
        cache.clear();
    return &cache.emplace(std::string(expression), std::move(compiled).value()).first->second;
}

XmlXPath::XmlXPath(_xmlXPathCompExpr* compiled, std::string expression)
    : m_compiled(compiled), m_expression(std::move(expression))
{
}

XmlXPath::XmlXPath(XmlXPath&& other) noexcept
    : m_compiled(other.m_compiled), m_expression(std::move(other.m_expression)), m_pugixml(std::move(other.m_pugixml))
{
    // Leaves the moved-from object nothing to free; evaluating it afterwards selects nothing.
    other.m_compiled = nullptr;
}

XmlXPath& XmlXPath::operator=(XmlXPath&& other) noexcept
{
    if (this != &other) {
        // The form held so far is freed before its pointer is overwritten, or it would leak.
        if (m_compiled)
            xmlXPathFreeCompExpr(m_compiled);
        m_compiled = other.m_compiled;
        other.m_compiled = nullptr;
        m_expression = std::move(other.m_expression);
        m_pugixml = std::move(other.m_pugixml);
    }
    return *this;
}

XmlXPath::~XmlXPath()
{
    if (m_compiled)
        xmlXPathFreeCompExpr(m_compiled);
}

XPathResult XmlXPath::evaluateOnPugixml(XmlNode context, std::initializer_list<XPathVariable> variables) const
{
    // The query is kept between calls and rebuilt when it does not suit the variables given. This
    // writes to a mutable member of a const object, so two threads must not evaluate the same
    // expression at once.
    if (!m_pugixml || !m_pugixml->isFor(variables))
        m_pugixml = std::make_unique<PugixmlQuery>(m_expression, variables);
    return m_pugixml->evaluate(context, variables);
}

XPathResult XmlXPath::evaluate(XmlNode context, std::initializer_list<XPathVariable> variables) const
{
    XPathResult result;
    // A null context node or a moved-from expression gives an empty result without an error.
    if (!context || !m_compiled)
        return result;
    if (context.pugixmlNode())
        return evaluateOnPugixml(context, variables);
    ContextPtr xpathContext = newContext(context.raw()->doc, result.error);
    if (!xpathContext)
        return result;
    xpathContext->node = context.raw();
    for (const XPathVariable& variable : variables) {
        const std::string name(variable.name);
        const std::string value(variable.value);
        // The library copies the name and the value, so the local strings may go at the end of
        // each round. The context takes over the new object and frees it with itself.
        xmlXPathRegisterVariable(xpathContext.get(), reinterpret_cast<const xmlChar*>(name.c_str()),
                                 xmlXPathNewString(reinterpret_cast<const xmlChar*>(value.c_str())));
    }
    ObjectPtr object(xmlXPathCompiledEval(m_compiled, xpathContext.get()));
    if (!object) {
        if (result.error.empty())
            result.error = "XPath evaluation failed";
        return result;
    }
    // A message left by an evaluation that still gave a result is dropped, so on this path a
    // non-empty error means failure.
    result.error.clear();
    if (object->type != XPATH_NODESET || !object->nodesetval)
        return result;
    xmlNodeSet* set = object->nodesetval;
    // Puts the nodes in document order, which the evaluation itself does not guarantee.
    xmlXPathNodeSetSort(set);
    result.nodes.reserve(static_cast<std::size_t>(set->nodeNr));
    for (int i = 0; i < set->nodeNr; ++i) {
        // Namespace entries of a node set are not nodes of the tree.
        if (set->nodeTab[i] && set->nodeTab[i]->type != XML_NAMESPACE_DECL)
            result.nodes.emplace_back(set->nodeTab[i]);
    }
    return result;
}

} // namespace platform
