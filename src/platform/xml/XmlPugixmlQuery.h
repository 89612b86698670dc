#pragma once

#include "platform/xml/XmlNode.h"

#include <pugixml.hpp>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// An XPath expression compiled by pugixml, with string variables of the names it was compiled for.
// Evaluating sets the variables, so one query serves one thread at a time.
struct PugixmlQuery {
    PugixmlQuery(const std::string& expression, std::initializer_list<XPathVariable> variables);

    // Whether it was compiled for variables of these names, in this order.
    bool isFor(std::initializer_list<XPathVariable> variables) const;
    // As XmlXPath::evaluate on a node of a pugixml tree.
    XPathResult evaluate(XmlNode context, std::initializer_list<XPathVariable> variables);

    std::vector<std::string> names;
    pugi::xpath_variable_set variableSet;
    std::unique_ptr<pugi::xpath_query> query;
    // Why it did not compile.
    std::string error;
};

} // namespace platform
