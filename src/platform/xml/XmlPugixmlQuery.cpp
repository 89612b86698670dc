/*
 * Compiles an XPath expression with pugixml and runs it on nodes of a pugixml tree. The
 * constructor registers the variables and then compiles; evaluate gives them values, runs the
 * query and turns the selected nodes into XmlNode handles. Failures in compiling or evaluating are
 * caught and reported as text in the result.
 */
#include "platform/xml/XmlPugixmlQuery.h"

#include <exception>

namespace platform {
namespace {

// An attribute is passed together with its element, because pugixml's context for an attribute
// needs both.
pugi::xpath_node contextOf(const XmlNode& node)
{
    const pugi::xml_node element(node.pugixmlNode());
    if (pugi::xml_attribute_struct* attribute = node.pugixmlAttribute())
        return {pugi::xml_attribute(attribute), element};
    return pugi::xpath_node(element);
}

XmlNode handleOf(const pugi::xpath_node& node)
{
    if (node.attribute())
        return XmlNode::ofPugixmlAttribute(node.attribute().internal_object(), node.parent().internal_object());
    return XmlNode::ofPugixml(node.node().internal_object());
}

} // namespace

PugixmlQuery::PugixmlQuery(const std::string& expression, std::initializer_list<XPathVariable> variables)
{
    for (const XPathVariable& variable : variables) {
        names.emplace_back(variable.name);
        variableSet.add(names.back().c_str(), pugi::xpath_type_string);
    }
    try {
        // The variables must be registered by now, since pugixml refuses an expression that names
        // an unknown one. The compiled query keeps referring to variableSet, which therefore has
        // to outlive it.
        query = std::make_unique<pugi::xpath_query>(expression.c_str(), &variableSet);
    } catch (const std::exception& failure) {
        error = failure.what();
        query.reset();
    }
}

// Order counts because evaluate pairs values with names by position.
bool PugixmlQuery::isFor(std::initializer_list<XPathVariable> variables) const
{
    if (variables.size() != names.size())
        return false;
    std::size_t index = 0;
    for (const XPathVariable& variable : variables) {
        if (variable.name != names[index++])
            return false;
    }
    return true;
}

XPathResult PugixmlQuery::evaluate(XmlNode context, std::initializer_list<XPathVariable> variables)
{
    XPathResult result;
    if (!query) {
        result.error = error;
        return result;
    }
    // Results that are not node sets select nothing.
    if (query->return_type() != pugi::xpath_type_node_set)
        return result;
    try {
        std::size_t index = 0;
        // Takes names by index without a bounds check, so the list must be one that isFor accepts.
        // The temporary string ends in a null and lives until the call returns.
        for (const XPathVariable& variable : variables)
            variableSet.set(names[index++].c_str(), std::string(variable.value).c_str());
        pugi::xpath_node_set selected = query->evaluate_node_set(contextOf(context));
        // pugixml does not promise an order for the set it returns; sorting puts it in document
        // order.
        selected.sort();
        result.nodes.reserve(selected.size());
        for (const pugi::xpath_node& node : selected)
            result.nodes.push_back(handleOf(node));
    } catch (const std::exception& failure) {
        // Drops handles already added, so an error never comes with part of a result.
        result.nodes.clear();
        result.error = failure.what();
    }
    return result;
}

} // namespace platform
