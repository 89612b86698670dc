#include "changes/walks/AlignedWalk.h"

#include "foundation/Progress.h"
#include "foundation/WindowBridge.h"
#include "changes/wording/ChangeWording.h"
#include "changes/pairing/ChildPairing.h"
#include "changes/walks/ItemAdditions.h"
#include "changes/walks/ItemRemovals.h"
#include "platform/xml/XmlSubtreeDigest.h"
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

// Items whose coming and going has a line of its own ("New bin added: %@", "%@ %@ removed").
constexpr std::array<std::string_view, 8> kItems{
    "clipitem", "clip", "bin", "multiclip", "sequence", "generatoritem", "transitionitem", "marker",
};

// What --explain tells about: the items, and the filters and tracks that hold them.
constexpr std::array<std::string_view, 10> kExplained{
    "clipitem", "clip", "bin", "multiclip", "sequence", "generatoritem", "transitionitem", "marker", "filter", "track",
};

bool isOneOf(std::string_view name, const auto& names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::vector<XmlNode> elementChildren(XmlNode element)
{
    std::vector<XmlNode> children;
    for (XmlNode child = element.firstChild(); child; child = child.nextSibling()) {
        if (child.isElement())
            children.push_back(child);
    }
    return children;
}

// Changes inside a timecode or of a multiclip angle are not reported.
bool isTimecodeOrAngle(std::string_view name, XmlNode parent)
{
    return parent.hasName("timecode") || (name == "angle" && parent.hasName("multiclip"));
}

std::string additionLine(XmlNode item)
{
    const std::string_view name = item.name();
    if (name == "clipitem")
        return clipAdditionLine(item);
    if (name == "multiclip")
        return multiclipAdditionLine(item);
    if (name == "bin")
        return binAdditionLine(item);
    if (name == "generatoritem")
        return generatorAdditionLine(item);
    if (name == "transitionitem")
        return transitionAdditionLine(item);
    if (name == "marker")
        return markerAdditionLine(item);
    if (name == "sequence")
        return sequenceAdditionLine(item);
    // A master clip has no addition line of its own: it reads as the clip item it stands for.
    return clipAdditionLine(item);
}

// The effects of a filter, or the effect itself.
std::vector<XmlNode> effectsOf(XmlNode element)
{
    if (element.hasName("effect"))
        return {element};
    std::vector<XmlNode> effects = elementChildren(element);
    std::erase_if(effects, [](XmlNode child) { return !child.hasName("effect"); });
    return effects;
}

} // namespace

AlignedWalk::AlignedWalk(Progress& progress, WindowBridge& window, const ChangeWording& wording,
                         const ComparisonLists& lists, const IndexedStringList& oldMarkerNames,
                         const ItemMatchKeys& keys, const MatchObserver* observer)
    : m_progress(progress), m_window(window), m_wording(wording), m_lists(lists), m_oldMarkerNames(oldMarkerNames),
      m_keys(keys), m_observer(observer)
{
}

std::optional<std::vector<std::string>> AlignedWalk::run(XmlNode newRoot, XmlNode oldRoot)
{
    m_paths = NodePaths();
    m_lines.clear();
    m_removals.clear();
    m_lastDescribed.reset();
    m_cancelled = false;
    // The roots themselves are not compared: the walk starts with what they hold.
    if (!stopIfCancelled())
        compareChildren(newRoot, oldRoot);
    if (m_cancelled)
        return std::nullopt;
    m_lines.insert(m_lines.end(), std::make_move_iterator(m_removals.begin()),
                   std::make_move_iterator(m_removals.end()));
    return std::move(m_lines);
}

bool AlignedWalk::cancelled() const { return m_progress.progressCancelled(); }

bool AlignedWalk::stopIfCancelled()
{
    if (!m_cancelled && cancelled()) {
        m_cancelled = true;
        FWLog::appendLog("Change log generation was cancelled");
        m_window.performOnMainThread([this] { m_progress.endProgress(); }, true);
    }
    return m_cancelled;
}

bool AlignedWalk::comparePair(XmlNode newer, XmlNode older, MatchBasis basis)
{
    if (stopIfCancelled() || isOneOf(newer.name(), kNeverCompared))
        return true;
    // Equal subtrees hold no change; only an explanation of the matches needs to see inside them.
    if (!m_observer && platform::haveEqualSubtreeDigests(newer, older))
        return true;
    observe(newer, older, basis);
    if (newer.childCount() > 1 || older.childCount() > 1) {
        compareChildren(newer, older);
        return true;
    }
    switch (compareLeaf(newer, older)) {
    case LeafOutcome::Unchanged:
        compareChildren(newer, older);
        break;
    case LeafOutcome::Worded: {
        // The line told the whole text below a single child element; what lies deeper is still compared.
        const XmlNode newChild = newer.firstChild();
        const XmlNode oldChild = older.firstChild();
        if (newChild.isElement() && oldChild.isElement() && newChild.name() == oldChild.name())
            compareChildren(newChild, oldChild);
        else
            compareChildren(newer, older);
        break;
    }
    case LeafOutcome::SkipElement:
        break;
    case LeafOutcome::SkipParent:
        return false;
    }
    return true;
}

AlignedWalk::LeafOutcome AlignedWalk::compareLeaf(XmlNode newer, XmlNode older)
{
    const std::string newValue = newer.stringValue();
    const std::string oldValue = older.stringValue();
    if (newValue == oldValue)
        return LeafOutcome::Unchanged;
    const std::string_view name = newer.name();
    const XmlNode parent = newer.parent();
    if (isTimecodeOrAngle(name, parent))
        return LeafOutcome::SkipElement;
    if (name == "name" && parent.hasName("effect")) {
        if (std::optional<std::string> line = effectNameChangeLine(newer, newValue))
            m_lines.push_back(std::move(*line));
        // Nothing else of a renamed effect is compared in this version.
        return LeafOutcome::SkipParent;
    }
    if (name == "name" && parent.hasName("sequence")) {
        if (std::optional<std::string> line = sequenceNameChangeLine(newer, newValue, m_lists.oldUUIDs))
            m_lines.push_back(std::move(*line));
        return LeafOutcome::Worded;
    }
    const bool sameItemAsLast = m_lastDescribed && m_lastDescribed->parent == parent;
    // An in point right after a changed start of the same item (an out point after an end) tells the
    // same move again.
    if (sameItemAsLast &&
        ((name == "in" && m_lastDescribed->name == "start") || (name == "out" && m_lastDescribed->name == "end")))
        return LeafOutcome::SkipElement;
    // A start after an in point of the same item: the start line replaces the in point's.
    if (sameItemAsLast &&
        ((name == "start" && m_lastDescribed->name == "in") || (name == "end" && m_lastDescribed->name == "out")) &&
        m_lastDescribed->line + 1 == m_lines.size())
        m_lines.pop_back();
    appendWordedLine(newer, older, newValue, oldValue);
    if (name == "name" && parent.hasName("codec"))
        return LeafOutcome::SkipParent;
    return LeafOutcome::Worded;
}

void AlignedWalk::appendWordedLine(XmlNode newer, XmlNode older, const std::string& newValue,
                                   const std::string& oldValue)
{
    const XmlNode parent = newer.parent();
    std::optional<std::string> line =
        m_wording.changeStringFromNode(newer, newer.name(), newValue, parent, parent.name(), older, oldValue,
                                       m_lists.oldUUIDs, m_lists.oldIDs, &m_oldMarkerNames, &m_paths);
    // The same line twice in a row (the two channels of a stereo clip) is listed once.
    if (line && (m_lines.empty() || m_lines.back() != *line)) {
        m_lines.push_back(std::move(*line));
        m_lastDescribed = Described{std::string(newer.name()), parent, m_lines.size() - 1};
    }
}

void AlignedWalk::compareChildren(XmlNode newer, XmlNode older)
{
    const std::vector<XmlNode> newChildren = elementChildren(newer);
    const std::vector<XmlNode> oldChildren = elementChildren(older);
    if (newChildren.empty() && oldChildren.empty())
        return;
    const ChildPairing pairing = pairChildren(newChildren, oldChildren, m_keys);
    for (std::size_t i = 0; i < newChildren.size(); ++i) {
        if (m_cancelled)
            return;
        if (const std::optional<ChildPairing::Match>& match = pairing.forNewer[i]) {
            if (!comparePair(newChildren[i], oldChildren[match->older], match->basis))
                return;
        } else {
            announceAddition(newChildren[i]);
        }
    }
    for (std::size_t j = 0; j < oldChildren.size(); ++j) {
        if (!pairing.olderMatched[j])
            announceRemoval(oldChildren[j]);
    }
}

void AlignedWalk::announceAddition(XmlNode element)
{
    const std::string_view name = element.name();
    if (isOneOf(name, kNeverCompared))
        return;
    observe(element, XmlNode(), std::nullopt);
    if (isOneOf(name, kItems)) {
        m_lines.push_back(additionLine(element));
    } else if (name == "filter" || name == "effect") {
        // Unlike in the walk in document order, an effect met here was really put on the clip.
        for (XmlNode effect : effectsOf(element))
            m_lines.push_back(newFilterLine(effect));
    } else if (name == "keyframe") {
        if (const XmlNode value = element.firstChildNamed("value"))
            appendWordedLine(value, XmlNode(), value.stringValue(), std::string());
    } else {
        for (XmlNode child : elementChildren(element))
            announceAddition(child);
    }
}

void AlignedWalk::announceRemoval(XmlNode element)
{
    const std::string_view name = element.name();
    if (isOneOf(name, kNeverCompared) || name == "keyframe")
        return;
    observe(XmlNode(), element, std::nullopt);
    if (isOneOf(name, kItems)) {
        m_removals.push_back(removedItemLine(element));
    } else if (name == "filter" || name == "effect") {
        for (XmlNode effect : effectsOf(element))
            m_removals.push_back(removedFilterLine(effect));
    } else {
        for (XmlNode child : elementChildren(element))
            announceRemoval(child);
    }
}

void AlignedWalk::observe(XmlNode newer, XmlNode older, std::optional<MatchBasis> basis) const
{
    const XmlNode item = newer ? newer : older;
    if (m_observer && isOneOf(item.name(), kExplained))
        (*m_observer)(ItemMatch{newer, older, basis});
}

} // namespace reelkeep
