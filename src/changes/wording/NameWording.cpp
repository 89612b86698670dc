/*
 * Words a changed name as one report line, choosing the wording by the element that holds the
 * name. Control enters through nameChange, which sends clips, bins and codecs to the helpers here
 * and markers to markerNameChange. Clips and bins count as new or renamed by whether leaf.uuidList
 * holds their UUID, so one without a UUID ends in the fallback.
 */
#include "changes/wording/NameWording.h"

#include "changes/wording/MarkerWording.h"
#include "changes/nodes/NodeIdentity.h"
#include "changes/nodes/NodeWalk.h"
#include "changes/wording/WordingParts.h"
#include "platform/text/Format.h"

namespace reelkeep {
namespace {

// A clip item Shot 1 inside a video element of sequence Main, with a UUID that is not listed,
// gives "New video clip added for sequence Main: Shot 1". The multiclip part vanishes because
// contextPhrase is empty without such an element.
RuleOutcome clipNameChange(const ChangedLeaf& leaf)
{
    const std::optional<std::string> uuid = uuidForNode(leaf.nodeParent);
    if (!uuid)
        return RuleOutcome::fallback();
    const std::string kind = clipKindWord(leaf.nodeParent, KindSearch::Descendants);
    if (!leaf.uuidList.contains(*uuid)) {
        return RuleOutcome::line(platform::stringWithFormat(
            "New %@%@ added%@%@: %@", trackWord(leaf.node), kind,
            contextPhrase(" to multiclip %@", nodeParentWithName(leaf.node, "multiclip")),
            contextPhrase(" for sequence %@", nodeParentWithName(leaf.node, "sequence")), leaf.nodeValue));
    }
    // The older name is compared decoded, so an older text that only escaped the same characters is no change.
    const std::string oldName = nameText(leaf.oldNode.parent());
    if (oldName == leaf.nodeValue)
        return RuleOutcome::nothing();
    return RuleOutcome::line(platform::stringWithFormat("%@ %@ name changed to %@", oldName, kind, leaf.nodeValue));
}

RuleOutcome binNameChange(const ChangedLeaf& leaf)
{
    const std::optional<std::string> uuid = uuidForNode(leaf.nodeParent);
    if (!uuid)
        return RuleOutcome::fallback();
    if (leaf.uuidList.contains(*uuid))
        return RuleOutcome::line(
            platform::stringWithFormat("%@ bin name changed to %@", leaf.oldValue, leaf.nodeValue));
    return RuleOutcome::line(platform::stringWithFormat("New bin added: %@", leaf.nodeValue));
}

// The clip item is tested first: one on a timeline also has a sequence above it and would
// otherwise be reported as a sequence codec. A codec outside both gives no line.
RuleOutcome codecNameChange(const ChangedLeaf& leaf)
{
    if (leaf.node.hasAncestorOrSelfNamed("clipitem"))
        return RuleOutcome::line(platform::stringWithFormat("Clip codec changed to %@", leaf.nodeValue));
    if (leaf.node.hasAncestorOrSelfNamed("sequence"))
        return RuleOutcome::line(platform::stringWithFormat("Sequence codec changed to %@", leaf.nodeValue));
    return RuleOutcome::nothing();
}

} // namespace

RuleOutcome nameChange(const ChangedLeaf& leaf)
{
    const std::string_view parent = leaf.nodeParentName;
    if (parent == "project")
        return RuleOutcome::line(platform::stringWithFormat("Project name changed to %@", leaf.nodeValue));
    if (parent == "clipitem" || parent == "clip")
        return clipNameChange(leaf);
    if (parent == "bin")
        return binNameChange(leaf);
    if (parent == "codec")
        return codecNameChange(leaf);
    if (parent == "marker")
        return markerNameChange(leaf);
    // Other parents produce no line at all, which differs from the fallback.
    return RuleOutcome::nothing();
}

} // namespace reelkeep
