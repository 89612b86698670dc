/*
 * Walks two documents from their roots down and gathers lines of text about their differences.
 * compareChildren pairs the children of two elements; comparePair descends into the matched ones,
 * while announceAddition and announceRemoval tell of those without a partner. Removal lines
 * collect in a list of their own and join the end of the result in run. Beside both lists runs a
 * list of source nodes with the same indexes, so a line and its source must be added and dropped
 * together.
 */
#include "changes/walks/AlignedWalk.h"

#include "changes/nodes/ComparisonLists.h"
#include "changes/pairing/ChildPairing.h"
#include "changes/walks/ItemAdditions.h"
#include "changes/walks/ItemRemovals.h"
#include "changes/walks/WalkRules.h"
#include "changes/wording/WordingParts.h"
#include "platform/text/Format.h"
#include "platform/xml/XmlSubtreeDigest.h"

#include <algorithm>
#include <array>

namespace reelkeep {
namespace {

using platform::XmlNode;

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
    // childCount also counts nodes that are not elements, so this is an upper bound.
    children.reserve(element.childCount());
    for (XmlNode child = element.firstChild(); child; child = child.nextSibling()) {
        if (child.isElement())
            children.push_back(child);
    }
    return children;
}

// Called for names in kItems. A name added there without a branch here would be worded as a clip
// item.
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
    // Wrapping a lone effect lets callers loop the same way over a filter and an effect. For a
    // filter, only direct children count.
    if (element.hasName("effect"))
        return {element};
    std::vector<XmlNode> effects = elementChildren(element);
    std::erase_if(effects, [](XmlNode child) { return !child.hasName("effect"); });
    return effects;
}

} // namespace

std::optional<std::vector<std::string>> AlignedWalk::run(const platform::XmlDocument& newDoc,
                                                         const platform::XmlDocument& oldDoc)
{
    // These members outlive a run, so all of them start afresh here; otherwise a second run would
    // mix in lines and nodes of the earlier documents. m_removedMedia and m_clipMedia must be
    // filled before compareChildren, because the walk uses them without checking.
    startRun();
    m_removals.clear();
    m_removedMedia.emplace(newDoc, oldDoc, worthTwoThreads(m_in.lists));
    m_clipMedia.emplace(newDoc, oldDoc);
    m_clipNames = ClipNames();
    m_sources.clear();
    m_removalSources.clear();
    m_lastDescribed.reset();
    // The roots themselves are not compared: the walk starts with what they hold.
    if (!stopIfCancelled())
        compareChildren(newDoc.rootElement(), oldDoc.rootElement());
    // A cancelled run gives up its partial lines, and the source observer is not called.
    if (wasCancelled())
        return std::nullopt;
    m_lines.insert(m_lines.end(), std::make_move_iterator(m_removals.begin()),
                   std::make_move_iterator(m_removals.end()));
    if (m_sourceObserver) {
        // The same order as for the lines above, so that source i still belongs to line i.
        m_sources.insert(m_sources.end(), m_removalSources.begin(), m_removalSources.end());
        (*m_sourceObserver)(m_sources);
    }
    return std::move(m_lines);
}

bool AlignedWalk::comparePair(const ItemMatch& match)
{
    const XmlNode newer = match.newer;
    const XmlNode older = match.older;
    // True only lets the siblings go on; after a cancellation, the loop in compareChildren notices
    // it before the next child and stops.
    if (stopIfCancelled() || isNeverCompared(newer.name()))
        return true;
    // Equal subtrees hold no change; only an explanation of the matches needs to see inside them.
    if (!m_observer && platform::haveEqualSubtreeDigests(newer, older))
        return true;
    ItemMatch explained = match;
    // tellRelink runs whether or not there is an observer, because it also appends the line. It
    // comes before the children are compared, so the relink is told ahead of the clip's other
    // changes.
    explained.relinked = isClipElement(newer) && tellRelink(newer, older);
    observe(explained);
    // More than one child on either side makes this a container, whose joined text would be of no
    // use as a value. What remains holds one text or one element at most.
    if (newer.childCount() > 1 || older.childCount() > 1) {
        compareChildren(newer, older);
        return true;
    }
    switch (compareLeaf(newer, older)) {
    case LeafOutcome::Unchanged:
        // The text is equal, yet the subtrees may differ in structure below a single child
        // element. A leaf that holds only text has no element children, so this returns at once.
        compareChildren(newer, older);
        break;
    case LeafOutcome::Worded:
        compareWordedLeafChildren(newer, older);
        break;
    case LeafOutcome::SkipElement:
        break;
    case LeafOutcome::SkipParent:
        return false;
    }
    return true;
}

// The line told the whole text below a single child element; what lies deeper is still compared.
void AlignedWalk::compareWordedLeafChildren(XmlNode newer, XmlNode older)
{
    const XmlNode newChild = newer.firstChild();
    const XmlNode oldChild = older.firstChild();
    // Stepping over the single child avoids comparing the same text again and wording it twice.
    // This works only if both sides hold an element of the same name; otherwise the children are
    // paired as usual.
    if (newChild.isElement() && oldChild.isElement() && newChild.name() == oldChild.name())
        compareChildren(newChild, oldChild);
    else
        compareChildren(newer, older);
}

// Decides what becomes of a leaf whose text changed. The order of the checks matters: values told
// elsewhere are skipped first, renames get their own lines, and only what is left goes to the
// general wording.
AlignedWalk::LeafOutcome AlignedWalk::compareLeaf(XmlNode newer, XmlNode older)
{
    const std::string newValue = newer.stringValue();
    const std::string oldValue = older.stringValue();
    if (newValue == oldValue)
        return LeafOutcome::Unchanged;
    if (isTimecodeOrAngle(newer.name(), newer.parent()) || mirrorsChangedValue(newer, older))
        return LeafOutcome::SkipElement;
    if (std::optional<LeafOutcome> renamed = compareRenamed(newer, older, newValue, oldValue))
        return *renamed;
    if (retellsLastMove(newer))
        return LeafOutcome::SkipElement;
    // This must come before the new line is appended, since only the last line can be dropped.
    dropLineSupersededBy(newer);
    appendWordedLine(newer, older, newValue, oldValue);
    // Nothing else of a renamed codec is compared.
    return isNameOf(newer.name(), newer.parent(), "codec") ? LeafOutcome::SkipParent : LeafOutcome::Worded;
}

// No value means that the leaf is no rename handled here, and compareLeaf goes on with it.
std::optional<AlignedWalk::LeafOutcome>
AlignedWalk::compareRenamed(XmlNode newer, XmlNode older, const std::string& newValue, const std::string& oldValue)
{
    const XmlNode parent = newer.parent();
    if (isNameOf(newer.name(), parent, "effect")) {
        if (parent.parent().hasName("filter")) {
            // The filter in this place holds another effect: the old one was taken off, built-in or not.
            appendLine(removedFilterLine(older.parent(), m_clipNames), newer);
            appendLine(newFilterLine(parent), newer);
        } else if (std::optional<std::string> line = effectNameChangeLine(newer, newValue))
            appendLine(std::move(*line), newer);
        // Nothing else of a renamed effect is compared in this version.
        return LeafOutcome::SkipParent;
    }
    if (isNameOf(newer.name(), parent, "sequence")) {
        if (std::optional<std::string> line = sequenceNameChangeLine(newer, newValue, m_in.lists.oldUUIDs))
            appendLine(std::move(*line), newer);
        else if (!parent.firstChildNamed("uuid"))
            // Without a UUID the sequence was paired by its id or its place: the name is what changed.
            appendLine(platform::stringWithFormat("%@ sequence name changed to %@", oldValue, newValue), newer);
        // Unlike a renamed effect, a renamed sequence has its other children compared. This holds
        // even when no line was appended.
        return LeafOutcome::Worded;
    }
    return std::nullopt;
}

// The item's line for the value itself tells the change.
bool AlignedWalk::mirrorsChangedValue(XmlNode newer, XmlNode older)
{
    // An empty name means that the element mirrors nothing. Otherwise the value it mirrors is read
    // on both items, and the mirror is skipped only if that value changed too; a mirror that
    // changed alone goes on to be worded.
    const std::string_view mirrored = mirroredValueName(newer.name());
    return !mirrored.empty() && newer.parent().firstChildNamed(mirrored).stringValue() !=
                                    older.parent().firstChildNamed(mirrored).stringValue();
}

bool AlignedWalk::retellsLastMove(XmlNode newer) const
{
    // The parent must be the same node, or one clip's changed start would silence the in point of
    // the next clip.
    return m_lastDescribed && m_lastDescribed->parent == newer.parent() &&
           retellsMove(newer.name(), m_lastDescribed->name);
}

void AlignedWalk::dropLineSupersededBy(XmlNode newer)
{
    // The index check makes sure that the line is still the last one. With the earlier line at
    // index 4 and 5 lines in all, it is dropped; with 6, another line has followed, and pop_back
    // would take the wrong one.
    if (m_lastDescribed && m_lastDescribed->parent == newer.parent() &&
        supersedesMove(newer.name(), m_lastDescribed->name) && m_lastDescribed->line + 1 == m_lines.size()) {
        m_lines.pop_back();
        m_sources.pop_back();
    }
}

void AlignedWalk::appendWordedLine(XmlNode newer, XmlNode older, const std::string& newValue,
                                   const std::string& oldValue)
{
    std::optional<std::string> line = wordedLine(newer, older, newValue, oldValue);
    // Without a new line, no source is recorded either, and m_lastDescribed keeps naming the
    // earlier leaf.
    if (!line || !appendUnlessRepeated(std::move(*line)))
        return;
    m_sources.push_back(LineSource{newer});
    // The index is that of the line just appended; dropLineSupersededBy relies on it.
    m_lastDescribed = Described{std::string(newer.name()), newer.parent(), m_lines.size() - 1};
}

bool AlignedWalk::tellRelink(XmlNode newer, XmlNode older)
{
    const std::optional<ClipMedia::Relink> relink = m_clipMedia->relink(newer, older);
    if (relink)
        appendLine(platform::stringWithFormat("Media of clip %@ changed from %@ to %@", m_clipNames.distinctName(newer),
                                              relink->oldMedia, relink->newMedia),
                   newer);
    return relink.has_value();
}

void AlignedWalk::compareChildren(XmlNode newer, XmlNode older)
{
    const std::vector<XmlNode> newChildren = elementChildren(newer);
    const std::vector<XmlNode> oldChildren = elementChildren(older);
    if (newChildren.empty() && oldChildren.empty())
        return;
    // Pairs are visited in the order of the newer children, so changes and additions read in the
    // order of the newer document.
    const ChildPairing pairing = pairChildren(newChildren, oldChildren, m_keys);
    for (std::size_t i = 0; i < newChildren.size(); ++i) {
        if (wasCancelled())
            return;
        if (const std::optional<ChildPairing::Match>& match = pairing.forNewer[i]) {
            // False ends the whole parent: its later children are not compared, and the loop over
            // removed children below is not reached either.
            if (!comparePair({newChildren[i], oldChildren[match->older], match->basis, match->outOfOrder}))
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
    if (isNeverCompared(name))
        return;
    observe(ItemMatch{element, XmlNode(), std::nullopt});
    // An item gets one line and its contents are not entered, so a new bin does not also list its
    // clips.
    if (isOneOf(name, kItems)) {
        appendLine(additionLine(element), element);
    } else if (name == "filter" || name == "effect") {
        // Unlike in the walk in document order, an effect met here was really put on the clip.
        for (XmlNode effect : effectsOf(element))
            appendLine(newFilterLine(effect), effect);
    } else if (name == "keyframe") {
        // A new keyframe is worded as a change of its value from an empty text, with no older
        // node. One without a value gives no line.
        if (const XmlNode value = element.firstChildNamed("value"))
            appendWordedLine(value, XmlNode(), value.stringValue(), std::string());
    } else {
        // Other elements are only passed through: a new track with three clip items gives three
        // lines and none for the track itself.
        for (XmlNode child : elementChildren(element))
            announceAddition(child);
    }
}

void AlignedWalk::announceRemoval(XmlNode element)
{
    const std::string_view name = element.name();
    // Removed keyframes are passed over in silence, although added ones are worded.
    if (isNeverCompared(name) || name == "keyframe")
        return;
    observe(ItemMatch{XmlNode(), element, std::nullopt});
    if (isOneOf(name, kItems)) {
        appendRemoval(removedItemLine(element), element);
        // Removing the item may also leave a media file to be told as removed. That line names the
        // item as its source, not the file.
        if (const std::optional<XmlNode> file = m_removedMedia->fileLeftBy(element))
            appendRemoval(removedItemLine(*file), element);
    } else if (name == "filter" || name == "effect") {
        for (XmlNode effect : effectsOf(element))
            appendRemoval(removedFilterLine(effect, m_clipNames), effect);
    } else {
        for (XmlNode child : elementChildren(element))
            announceRemoval(child);
    }
}

void AlignedWalk::observe(const ItemMatch& match) const
{
    // A removal has no newer node, so the older one supplies the name.
    const XmlNode item = match.newer ? match.newer : match.older;
    if (m_observer && isOneOf(item.name(), kExplained))
        (*m_observer)(match);
}

void AlignedWalk::appendLine(std::string line, XmlNode source)
{
    m_lines.push_back(std::move(line));
    m_sources.push_back(LineSource{source});
}

// Kept apart from appendLine so that removals found in the middle of the walk do not come between
// the lines on the newer document; run joins them at the end.
void AlignedWalk::appendRemoval(std::string line, XmlNode source)
{
    m_removals.push_back(std::move(line));
    m_removalSources.push_back(LineSource{source, true});
}

} // namespace reelkeep
