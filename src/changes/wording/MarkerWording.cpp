/*
 * Words a marker's new name or comment. markerNameChange has to decide between a renamed and an
 * added marker, and asks isOlderMarkerName whether the old text was a marker's name in the older
 * document.
 */
#include "changes/wording/MarkerWording.h"

#include "changes/nodes/NodeQueries.h"
#include "changes/nodes/NodeWalk.h"
#include "changes/wording/WordingParts.h"
#include "platform/text/Format.h"

#include <algorithm>

namespace reelkeep {
namespace {

bool isOlderMarkerName(const ChangedLeaf& leaf)
{
    // An old leaf outside a marker is not a marker's name, even if its text equals one.
    if (!leaf.oldNode.parent().hasName("marker"))
        return false;
    if (leaf.oldMarkerNames)
        return leaf.oldMarkerNames->contains(leaf.oldValue);
    const std::vector<std::string> names = stringValueArrayForXPath(".//marker/name[1]", leaf.oldNode.document());
    return std::find(names.begin(), names.end(), leaf.oldValue) != names.end();
}

} // namespace

RuleOutcome markerNameChange(const ChangedLeaf& leaf)
{
    // Either lookup can come back null: a marker may sit on a sequence without a clip around it.
    const platform::XmlNode sequence = nodeParentWithName(leaf.node, "sequence");
    const platform::XmlNode clip = nodeParentWithName(leaf.node, "clipitem");
    // With old text "A" and new text "B", an older marker "A" gives a line beginning "Marker A
    // name changed to B"; otherwise it begins "Marker B added".
    if (isOlderMarkerName(leaf)) {
        return RuleOutcome::line(platform::stringWithFormat("Marker %@ name changed to %@%@%@", leaf.oldValue,
                                                            leaf.nodeValue, contextPhrase(" for clip %@", clip),
                                                            contextPhrase(" in sequence %@", sequence)));
    }
    return RuleOutcome::line(platform::stringWithFormat("Marker %@ added%@%@", leaf.nodeValue,
                                                        contextPhrase(" to clip %@", clip),
                                                        contextPhrase(" for sequence %@", sequence)));
}

RuleOutcome markerCommentChange(const ChangedLeaf& leaf)
{
    if (leaf.nodeParentName != "marker")
        return RuleOutcome::fallback();
    return RuleOutcome::line(
        platform::stringWithFormat("%@ marker description changed to %@", nameText(leaf.nodeParent), leaf.nodeValue));
}

} // namespace reelkeep
