#include "changes/walks/ComparisonWalk.h"

#include "changes/walks/ItemAdditions.h"
#include "changes/walks/ItemRemovals.h"
#include "changes/walks/WalkRules.h"
#include "changes/nodes/NodeWalk.h"

namespace reelkeep {
namespace {

using platform::XmlNode;

// A missing name matches nothing.
bool isNamed(XmlNode node, std::string_view name) { return !name.empty() && node.hasName(name); }

// The cursor position from which the next step lands on the first node after element: the last node
// inside it (the element itself when it is empty); none when nothing follows it.
XmlNode pastElement(XmlNode element)
{
    const XmlNode following = nextSiblingForNode(element);
    return following ? following.previousNode() : XmlNode();
}

// Which of the two documents seems to hold an extra node where the names differ.
enum class Lookahead { NextNew, ParentNew, NextOld, ParentOld, None };

Lookahead lookaheadFor(XmlNode newNode, XmlNode oldNode, std::string_view newName, std::string_view oldName)
{
    if (isNamed(newNode.nextNode(), oldName))
        return Lookahead::NextNew;
    if (isNamed(nextSiblingForNode(newNode.parent()), oldName))
        return Lookahead::ParentNew;
    if (isNamed(oldNode.nextNode(), newName))
        return Lookahead::NextOld;
    if (isNamed(nextSiblingForNode(oldNode.parent()), newName))
        return Lookahead::ParentOld;
    return Lookahead::None;
}

} // namespace

std::optional<std::vector<std::string>> ComparisonWalk::run(const platform::XmlDocument& newDoc,
                                                            const platform::XmlDocument& oldDoc)
{
    startRun();
    m_old = oldDoc.rootElement();
    m_new = newDoc.rootElement().nextNode();
    m_lastDescribed.clear();
    while (m_new) {
        const XmlNode newBefore = m_new;
        const XmlNode oldBefore = m_old;
        if (!turn())
            return std::nullopt;
        // No turn leaves the new cursor before where it found it, nor the old one while the new one
        // stays. A turn that leaves both where they were (a jump past an empty element undone by a
        // hold) would repeat for ever: the new cursor steps on instead, and the lines that turn gave
        // are kept, once.
        if (m_new == newBefore && m_old == oldBefore)
            m_new = m_new.nextNode();
    }
    for (std::string& line : removalLines(oldDoc, m_in.lists))
        m_lines.push_back(std::move(line));
    return std::move(m_lines);
}

bool ComparisonWalk::turn()
{
    m_old = m_old.nextNode();
    const std::string_view newName = m_new.name();
    const std::string_view oldName = m_old.name();
    if (stopIfCancelled())
        return false;
    if (isNeverCompared(newName)) {
        m_new = pastElement(m_new);
        if (oldName == newName)
            m_old = pastElement(m_old);
        else
            realignOld();
    } else if (newName != oldName) {
        handleDifferingNames(newName, oldName);
    } else if (!newName.empty()) {
        // Two text nodes are not compared: their elements were.
        compareLeaves(newName);
    }
    m_new = m_new.nextNode();
    return true;
}

void ComparisonWalk::compareLeaves(std::string_view name)
{
    // Containers are not compared as such: the following turns enter them.
    if (m_old.childCount() > 1 || m_new.childCount() > 1)
        return;
    const std::string newValue = m_new.stringValue();
    const std::string oldValue = m_old.stringValue();
    if (newValue == oldValue)
        return;
    const XmlNode parent = m_new.parent();
    if (isTimecodeOrAngle(name, parent)) {
        m_new = pastElement(m_new);
        m_old = pastElement(m_old);
    } else if (isNameOf(name, parent, "effect") || isNameOf(name, parent, "sequence")) {
        compareRenamed(parent, newValue);
    } else if (retellsMove(name, m_lastDescribed)) {
        stepBoth();
    } else {
        appendWordedLine(name, newValue, oldValue);
    }
}

void ComparisonWalk::compareRenamed(XmlNode parent, const std::string& newValue)
{
    const std::optional<std::string> line = parent.hasName("effect")
                                                ? effectNameChangeLine(m_new, newValue)
                                                : sequenceNameChangeLine(m_new, newValue, m_in.lists.oldUUIDs);
    if (line)
        m_lines.push_back(*line);
    // Nothing else of a renamed effect or sequence is compared in this version.
    m_new = pastElement(parent);
    m_old = pastElement(m_old.parent());
}

void ComparisonWalk::appendWordedLine(std::string_view name, const std::string& newValue, const std::string& oldValue)
{
    if (supersedesMove(name, m_lastDescribed) && !m_lines.empty())
        m_lines.pop_back();
    std::optional<std::string> line = wordedLine(m_new, m_old, newValue, oldValue);
    if (line && appendUnlessRepeated(std::move(*line)))
        m_lastDescribed = name;
    // Nothing else of a renamed codec is compared.
    const XmlNode parent = m_new.parent();
    if (isNameOf(name, parent, "codec")) {
        m_new = pastElement(parent);
        m_old = pastElement(m_old.parent());
    } else {
        stepBoth();
    }
}

void ComparisonWalk::stepBoth()
{
    m_new = m_new.nextNode();
    m_old = m_old.nextNode();
}

void ComparisonWalk::handleDifferingNames(std::string_view newName, std::string_view oldName)
{
    if (isTimecodeOrAngle(newName, m_new.parent())) {
        m_new = pastElement(m_new);
        realignOld();
        return;
    }
    const Lookahead lookahead = lookaheadFor(m_new, m_old, newName, oldName);
    if (announceAddition(newName))
        return;
    switch (lookahead) {
    case Lookahead::NextNew:
        // The newer document has an extra node here: the next turn compares the node after it with
        // the same older node.
        m_old = m_old.previousNode();
        break;
    case Lookahead::ParentNew:
        m_old = m_old.previousNode();
        m_new = pastElement(m_new.parent());
        break;
    case Lookahead::NextOld:
        m_new = m_new.previousNode();
        break;
    case Lookahead::ParentOld:
        m_old = pastElement(m_old.parent());
        m_new = m_new.previousNode();
        break;
    case Lookahead::None:
        break;
    }
}

bool ComparisonWalk::announceAddition(std::string_view newName)
{
    if (newName == "multiclip" || newName == "bin") {
        if (isNewItem(m_new, m_in.lists)) {
            m_lines.push_back(newName == "bin" ? binAdditionLine(m_new) : multiclipAdditionLine(m_new));
            jumpNewPastItemAndRealign();
        }
        return true;
    }
    if (newName == "clipitem" || newName == "generatoritem" || newName == "transitionitem") {
        if (isNewItem(m_new, m_in.lists)) {
            m_lines.push_back(newName == "clipitem"        ? clipAdditionLine(m_new)
                              : newName == "generatoritem" ? generatorAdditionLine(m_new)
                                                           : transitionAdditionLine(m_new));
        }
        jumpNewPastItemAndRealign();
        return true;
    }
    if (newName == "marker") {
        if (isNewMarker(m_new, m_in.oldMarkerNames)) {
            m_lines.push_back(markerAdditionLine(m_new));
            jumpNewPastItemAndRealign();
        }
        return true;
    }
    if (newName == "effect") {
        if (std::optional<std::string> line = filterAdditionLine(m_new))
            m_lines.push_back(std::move(*line));
        jumpNewPastItemAndRealign();
        return true;
    }
    if (newName == "sequence") {
        if (isNewItem(m_new, m_in.lists))
            m_lines.push_back(sequenceAdditionLine(m_new));
        jumpNewPastItemAndRealign();
    }
    return false;
}

void ComparisonWalk::jumpNewPastItemAndRealign()
{
    m_new = pastElement(m_new);
    realignOld();
}

void ComparisonWalk::realignOld() { m_old = nextBaseNode(m_old, m_new.nextNode()); }

} // namespace reelkeep
