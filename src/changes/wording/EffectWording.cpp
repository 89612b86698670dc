/*
 * Words changes of filter and transition parameters, keyframes and transition alignment. For a
 * parameter, valueChange takes the name from the element around the value, while
 * effectParameterChange uses the leaf's own name; both build that line with filterLine.
 */
#include "changes/wording/EffectWording.h"

#include "changes/nodes/NodeWalk.h"
#include "changes/nodes/TextCase.h"
#include "changes/wording/WordingParts.h"
#include "platform/text/Format.h"

namespace reelkeep {
namespace {

// The effect that holds a parameter: the parent, grandparent or great-grandparent of the leaf.
platform::XmlNode owningEffect(const ChangedLeaf& leaf)
{
    platform::XmlNode candidate = leaf.nodeParent;
    // For effect/parameter/valuemin the parent fails and the grandparent is found at level 1. A
    // null node ends the climb early.
    for (int level = 0; level < 3 && candidate; ++level, candidate = candidate.parent()) {
        if (candidate.hasName("effect"))
            return candidate;
    }
    return {};
}

std::string filterLine(std::string_view parameter, std::string_view value, platform::XmlNode effect)
{
    return platform::stringWithFormat("%@ set to %@ for %@ Filter", parameter, value, nameText(effect));
}

} // namespace

RuleOutcome valueChange(const ChangedLeaf& leaf)
{
    const platform::XmlNode grandparent = leaf.nodeParent.parent();
    // Matches effect/parameter/value. In effect/parameter/keyframe/value the grandparent is the
    // parameter, so that leaf goes on to the keyframe test.
    if (grandparent.hasName("effect")) {
        const std::string parameter = capitalizeFirstLetter(nameText(leaf.nodeParent));
        return RuleOutcome::line(filterLine(parameter, leaf.nodeValue, grandparent));
    }
    if (leaf.nodeParentName == "keyframe") {
        // A keyframe's time comes just before its value.
        const std::string when = leaf.node.previousNode().stringValue();
        // The filter and clip phrases bring their own leading spaces, so the format joins them
        // directly.
        return RuleOutcome::line(
            platform::stringWithFormat("Keyframe at %@ set to %@%@%@", when, leaf.nodeValue,
                                       contextPhrase(" for filter %@", nodeParentWithName(leaf.node, "effect")),
                                       contextPhrase(" on clip %@", nodeParentWithName(leaf.node, "clipitem"))));
    }
    return RuleOutcome::fallback();
}

RuleOutcome effectParameterChange(const ChangedLeaf& leaf)
{
    return RuleOutcome::line(filterLine(capitalizeFirstLetter(leaf.nodeName), leaf.nodeValue, owningEffect(leaf)));
}

RuleOutcome alignmentChange(const ChangedLeaf& leaf)
{
    // An alignment inside an effect does not get here from dispatch, which tests for effects
    // first.
    if (leaf.nodeParentName != "transitionitem")
        return RuleOutcome::fallback();
    return RuleOutcome::line(
        platform::stringWithFormat("Transition aligment set to %@ for %@", leaf.nodeValue, nameText(leaf.nodeParent)));
}

} // namespace reelkeep
