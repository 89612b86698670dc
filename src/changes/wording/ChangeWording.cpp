/*
 * Turns one changed leaf into a line of text, or into nothing. changeStringFromNode checks for a
 * cancelled comparison, drops ignored names, packs its arguments into a ChangedLeaf and hands that
 * to dispatch, which picks a rule mainly by the leaf's name. A rule answers with a line or with a
 * fallback outcome, and the latter is worded by fallbackChange. The object keeps only references,
 * so the progress and the window must outlive it.
 */
#include "changes/wording/ChangeWording.h"

#include "foundation/Progress.h"
#include "foundation/WindowBridge.h"
#include "changes/wording/ChangedLeaf.h"
#include "changes/wording/DurationWording.h"
#include "changes/wording/EdgeWording.h"
#include "changes/wording/EffectWording.h"
#include "changes/wording/FallbackWording.h"
#include "changes/wording/FormatWording.h"
#include "changes/wording/MarkerWording.h"
#include "changes/wording/NameWording.h"
#include "changes/wording/PointWording.h"
#include "support/FWException.h"

#include <array>

namespace reelkeep {
namespace {

// Containers and bookkeeping whose text changes say nothing to an editor.
constexpr std::array<std::string_view, 15> kIgnoredElements{
    "children", "project",        "video",      "audio",        "media",        "track",        "filter",
    "effectid", "effectcategory", "effecttype", "masterclipid", "ismasterclip", "privatestate", "outputchannelindex",
    "data",
};

// Tests the leaf's own name, not its ancestors: an "enabled" inside a "filter" is still worded.
bool isIgnored(std::string_view nodeName)
{
    for (std::string_view ignored : kIgnoredElements) {
        if (ignored == nodeName)
            return true;
    }
    return false;
}

// The rules in the order they are tried; every named rule comes before the effect parameter rule.
RuleOutcome dispatch(const ChangedLeaf& leaf)
{
    // The first match is final: a "value" that valueChange turns down goes to the generic wording,
    // without a try at the effect rule.
    const std::string_view name = leaf.nodeName;
    if (name == "name")
        return nameChange(leaf);
    if (name == "value")
        return valueChange(leaf);
    if (name == "duration")
        return durationChange(leaf);
    if (name == "in")
        return inPointChange(leaf);
    if (name == "out")
        return outPointChange(leaf);
    if (name == "start")
        return startChange(leaf);
    if (name == "startoffset" || name == "mediadelay")
        return subclipStartChange(leaf);
    if (name == "end")
        return endChange(leaf);
    if (name == "endoffset")
        return subclipEndChange(leaf);
    if (isFormatAttribute(name))
        return formatChange(leaf);
    // Catches leaves inside an effect whatever their depth. "enabled" has been taken by the format
    // test by then, while an "alignment" or "comment" inside an effect ends here as a parameter.
    if (leaf.node.hasAncestorOrSelfNamed("effect"))
        return effectParameterChange(leaf);
    if (name == "alignment")
        return alignmentChange(leaf);
    if (name == "comment")
        return markerCommentChange(leaf);
    return RuleOutcome::fallback();
}

// clang-format off
constexpr const char* kMethodName = "-[AppController changeStringFromNode:nodeName:nodeValue:nodeParent:nodeParentName:oldNode:oldValue:withUUIDList:withIDList:]";
// clang-format on

} // namespace

ChangeWording::ChangeWording(Progress& progress, WindowBridge& window) : m_progress(progress), m_window(window) {}

bool ChangeWording::cancelled() const { return m_progress.progressCancelled(); }

std::optional<std::string> ChangeWording::changeStringFromNode(
    platform::XmlNode node, std::string_view nodeName, std::string_view nodeValue, platform::XmlNode nodeParent,
    std::string_view nodeParentName, platform::XmlNode oldNode, std::string_view oldValue,
    const IndexedStringList& uuidList, const IndexedStringList& /*idList: no rule reads it*/,
    const IndexedStringList* oldMarkerNames, NodePaths* paths) const
{
    // Declared outside the lambda, whose returns leave only the guarded block; a cancelled or
    // ignored leaf therefore leaves it empty.
    std::optional<std::string> line;
    FWException::guard(kMethodName, [&] {
        if (cancelled()) {
            m_window.performOnMainThread([this] { m_progress.endProgress(); }, true);
            return;
        }
        if (isIgnored(nodeName))
            return;
        // Filled by position, in the member order of ChangedLeaf. It holds views and references to
        // the caller's arguments, so it must not outlive this call.
        const ChangedLeaf leaf{node,    nodeName, nodeValue, nodeParent,     nodeParentName,
                               oldNode, oldValue, uuidList,  oldMarkerNames, paths};
        RuleOutcome outcome = dispatch(leaf);
        line = outcome.isFallback() ? fallbackChange(leaf) : outcome.takeText();
    });
    return line;
}

} // namespace reelkeep
