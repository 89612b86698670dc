#include "changes/walks/ComparisonWalk.h"

#include "foundation/Progress.h"
#include "foundation/WindowBridge.h"
#include "changes/wording/ChangeWording.h"
#include "changes/walks/ItemAdditions.h"
#include "changes/nodes/NodeWalk.h"
#include "support/FWLog.h"

#include <algorithm>
#include <array>

namespace reelkeep {
namespace {

using platform::XmlNode;

// Bookkeeping elements whose content is never compared nor entered.
constexpr std::array<std::string_view, 7> kNeverCompared{
    "uuid", "itemhistory", "link", "linkclipref", "trackindex", "file", "mediatype",
};

bool isNeverCompared(std::string_view name)
{
    return std::find(kNeverCompared.begin(), kNeverCompared.end(), name) != kNeverCompared.end();
}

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

// Changes inside a timecode or of a multiclip angle are not reported.
bool isTimecodeOrAngle(std::string_view name, XmlNode parent)
{
    return parent.hasName("timecode") || (name == "angle" && parent.hasName("multiclip"));
}

} // namespace

ComparisonWalk::ComparisonWalk(Progress& progress, WindowBridge& window, const ChangeWording& wording,
                               const ComparisonLists& lists, const IndexedStringList& oldMarkerNames)
    : m_progress(progress), m_window(window), m_wording(wording), m_lists(lists), m_oldMarkerNames(oldMarkerNames)
{
}

std::optional<std::vector<std::string>> ComparisonWalk::run(XmlNode newRoot, XmlNode oldRoot)
{
    m_old = oldRoot;
    m_new = newRoot.nextNode();
    m_paths = NodePaths();
    m_lines.clear();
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
    return std::move(m_lines);
}

bool ComparisonWalk::cancelled() const { return m_progress.progressCancelled(); }

bool ComparisonWalk::turn()
{
    m_old = m_old.nextNode();
    const std::string_view newName = m_new.name();
    const std::string_view oldName = m_old.name();
    if (cancelled()) {
        FWLog::appendLog("Change log generation was cancelled");
        m_window.performOnMainThread([this] { m_progress.endProgress(); }, true);
        return false;
    }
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
        return;
    }
    if (name == "name" && (parent.hasName("effect") || parent.hasName("sequence"))) {
        const std::optional<std::string> line = parent.hasName("effect")
                                                    ? effectNameChangeLine(m_new, newValue)
                                                    : sequenceNameChangeLine(m_new, newValue, m_lists.oldUUIDs);
        if (line)
            m_lines.push_back(*line);
        // Nothing else of a renamed effect or sequence is compared in this version.
        m_new = pastElement(parent);
        m_old = pastElement(m_old.parent());
        return;
    }
    // An in point right after a changed start (an out point after an end) tells the same move again.
    if ((name == "in" && m_lastDescribed == "start") || (name == "out" && m_lastDescribed == "end")) {
        m_new = m_new.nextNode();
        m_old = m_old.nextNode();
        return;
    }
    if ((name == "start" && m_lastDescribed == "in") || (name == "end" && m_lastDescribed == "out")) {
        if (!m_lines.empty())
            m_lines.pop_back();
    }
    std::optional<std::string> line =
        m_wording.changeStringFromNode(m_new, name, newValue, parent, parent.name(), m_old, oldValue, m_lists.oldUUIDs,
                                       m_lists.oldIDs, &m_oldMarkerNames, &m_paths);
    if (line && (m_lines.empty() || m_lines.back() != *line)) {
        m_lines.push_back(std::move(*line));
        m_lastDescribed = name;
    }
    if (name == "name" && parent.hasName("codec")) {
        m_new = pastElement(parent);
        m_old = pastElement(m_old.parent());
    } else {
        m_new = m_new.nextNode();
        m_old = m_old.nextNode();
    }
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
        if (isNewItem(m_new, m_lists)) {
            m_lines.push_back(newName == "bin" ? binAdditionLine(m_new) : multiclipAdditionLine(m_new));
            jumpNewPastItemAndRealign();
        }
        return true;
    }
    if (newName == "clipitem" || newName == "generatoritem" || newName == "transitionitem") {
        if (isNewItem(m_new, m_lists)) {
            m_lines.push_back(newName == "clipitem"        ? clipAdditionLine(m_new)
                              : newName == "generatoritem" ? generatorAdditionLine(m_new)
                                                           : transitionAdditionLine(m_new));
        }
        jumpNewPastItemAndRealign();
        return true;
    }
    if (newName == "marker") {
        if (isNewMarker(m_new, m_oldMarkerNames)) {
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
        if (isNewItem(m_new, m_lists))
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
