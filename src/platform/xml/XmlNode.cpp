/*
 * Forwards questions about a node to libxml2tree or pugixmltree, as the handle's tree mark says.
 * children and childCount are built on firstChild and nextSibling alone, so they need no code per
 * tree. XPath queries take another path: the compiled expression comes from XmlXPath's cache and
 * is evaluated against the handle, whichever tree it is on.
 */
#include "platform/xml/XmlNode.h"

#include "platform/xml/XmlNodeTrees.h"
#include "platform/xml/XmlXPath.h"

namespace platform {

// Every member answers for "no node" here, so that each tree's functions see a node of their own.
#define REELKEEP_ON_TREE(call) (isPugixml() ? pugixmltree::call : libxml2tree::call)

// The macro puts a namespace before the call, which reaches the free function rather than the
// member of the same name. Both branches are compiled, so a function added for one tree needs a
// counterpart in the other.
XmlNode::Kind XmlNode::kind() const { return m_node ? REELKEEP_ON_TREE(kind(*this)) : Kind::None; }

std::string_view XmlNode::name() const { return m_node ? REELKEEP_ON_TREE(name(*this)) : std::string_view(); }

bool XmlNode::hasName(std::string_view name) const { return m_node && REELKEEP_ON_TREE(hasName(*this, name)); }

std::string XmlNode::stringValue() const { return m_node ? REELKEEP_ON_TREE(stringValue(*this)) : std::string(); }

XmlNode XmlNode::parent() const { return m_node ? REELKEEP_ON_TREE(parent(*this)) : XmlNode(); }

XmlNode XmlNode::firstChild() const { return m_node ? REELKEEP_ON_TREE(firstChild(*this)) : XmlNode(); }

XmlNode XmlNode::nextSibling() const { return m_node ? REELKEEP_ON_TREE(nextSibling(*this)) : XmlNode(); }

std::vector<XmlNode> XmlNode::children() const
{
    std::vector<XmlNode> result;
    for (XmlNode child = firstChild(); child; child = child.nextSibling())
        result.push_back(child);
    return result;
}

// Walks the children on every call, so a loop should keep the result rather than ask again.
std::size_t XmlNode::childCount() const
{
    std::size_t count = 0;
    for (XmlNode child = firstChild(); child; child = child.nextSibling())
        ++count;
    return count;
}

XmlNode XmlNode::nextNode() const { return m_node ? REELKEEP_ON_TREE(nextNode(*this)) : XmlNode(); }

XmlNode XmlNode::previousNode() const { return m_node ? REELKEEP_ON_TREE(previousNode(*this)) : XmlNode(); }

XmlNode XmlNode::document() const { return m_node ? REELKEEP_ON_TREE(document(*this)) : XmlNode(); }

std::string XmlNode::xpath() const { return m_node ? REELKEEP_ON_TREE(xpath(*this)) : std::string(); }

XmlNode XmlNode::firstChildNamed(std::string_view name) const
{
    return m_node ? REELKEEP_ON_TREE(firstChildNamed(*this, name)) : XmlNode();
}

XmlNode XmlNode::firstDescendantNamed(std::string_view name) const
{
    return m_node ? REELKEEP_ON_TREE(firstDescendantNamed(*this, name)) : XmlNode();
}

XmlNode XmlNode::attributeNamed(std::string_view name) const
{
    return m_node ? REELKEEP_ON_TREE(attributeNamed(*this, name)) : XmlNode();
}

bool XmlNode::hasNoNamespace() const { return m_node && REELKEEP_ON_TREE(hasNoNamespace(*this)); }

bool XmlNode::hasAncestorOrSelfNamed(std::string_view name) const
{
    return m_node && REELKEEP_ON_TREE(hasAncestorOrSelfNamed(*this, name));
}

#undef REELKEEP_ON_TREE

XPathResult XmlNode::nodesForXPath(std::string_view expression, std::initializer_list<XPathVariable> variables) const
{
    const Result<const XmlXPath*> compiled = XmlXPath::cached(expression);
    // A compile error comes back as text with no nodes. The handle is not checked here, so
    // evaluate receives it even when it is no node.
    if (!compiled)
        return XPathResult{{}, compiled.failure().text()};
    return (*compiled)->evaluate(*this, variables);
}

} // namespace platform
