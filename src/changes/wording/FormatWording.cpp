/*
 * Words changes of format and state attributes, mostly from a table. formatChange finds the rule
 * for the leaf's name, climbs a fixed number of levels to the supposed owner, turns the value into
 * the text to show and picks a line by the owner's element name. An owner of another kind sends
 * the leaf to the fallback. Alpha type stays outside the table: its owner is the leaf's parent and
 * its lines depend on the owner's kind.
 */
#include "changes/wording/FormatWording.h"

#include "changes/wording/ClipNames.h"
#include "changes/nodes/TextCase.h"
#include "changes/wording/WordingParts.h"
#include "platform/text/Format.h"

#include <array>

namespace reelkeep {
namespace {

// How the new value reads in the line: as it stands, or as a word for NTSC or the enabled state.
enum class Shown { Value, NtscWord, EnabledWord };

// One attribute: where its owner sits above the leaf's parent, the owner's lines and how the clip
// kind word is searched.
struct AttributeRule {
    std::string_view leaf;
    // 0 is the leaf's parent itself. For sequence/media/video/format/samplecharacteristics/width
    // the parent is samplecharacteristics, and 4 steps up give the sequence; for
    // sequence/rate/timebase 1 step up from rate does.
    int ownerLevelsAboveParent;
    // Takes the owner's name, then the shown text.
    const char* sequenceLine;
    // Takes the kind word, the owner's name and the shown text, in that order.
    const char* clipLine;
    KindSearch kindSearch;
    // Whether a master "clip" owner counts like a "clipitem".
    bool acceptsMasterClip;
    Shown shown;
};

// Frame sizes sit in the sample characteristics of a format description inside the owner; the rate
// is the owner's own child.
constexpr std::array<AttributeRule, 7> kRules{{
    {"width", 4, "%@ sequence width changed to %@", "%@ %@ width changed to %@", KindSearch::DirectChildren, false,
     Shown::Value},
    {"height", 4, "%@ sequence height changed to %@", "%@ %@ height changed to %@", KindSearch::DirectChildren, false,
     Shown::Value},
    {"pixelaspectratio", 4, "%@ sequence pixel aspect ratio changed to %@", "%@ %@ pixel aspect ratio changed to %@",
     KindSearch::DirectChildren, false, Shown::Value},
    {"fielddominance", 4, "%@ sequence field dominance changed to %@", "%@ %@ field dominance changed to %@",
     KindSearch::Descendants, true, Shown::Value},
    {"timebase", 1, "%@ sequence timebase changed to %@", "%@ %@ timebase changed to %@", KindSearch::Descendants, true,
     Shown::Value},
    {"ntsc", 1, "%@ sequence %@ NTSC", "%@ %@ %@ NTSC", KindSearch::Descendants, true, Shown::NtscWord},
    {"enabled", 0, "%@ sequence %@", "%@ %@ %@", KindSearch::DirectChildren, false, Shown::EnabledWord},
}};

const AttributeRule* ruleFor(std::string_view nodeName)
{
    for (const AttributeRule& rule : kRules) {
        if (rule.leaf == nodeName)
            return &rule;
    }
    return nullptr;
}

// Climbs without looking at names; the caller has to check what it reaches.
platform::XmlNode ancestorAbove(platform::XmlNode node, int levels)
{
    for (int level = 0; level < levels; ++level)
        node = node.parent();
    return node;
}

std::string shownText(const ChangedLeaf& leaf, Shown shown)
{
    switch (shown) {
    case Shown::NtscWord:
        // The two words default differently: text other than exactly "TRUE" reads "is not", while
        // text other than exactly "FALSE" reads "enabled".
        return leaf.nodeValue == "TRUE" ? "is" : "is not";
    case Shown::EnabledWord:
        return leaf.nodeValue == "FALSE" ? "disabled" : "enabled";
    case Shown::Value:
        break;
    }
    return std::string(leaf.nodeValue);
}

RuleOutcome alphaTypeChange(const ChangedLeaf& leaf)
{
    const platform::XmlNode owner = leaf.nodeParent;
    const char* line = owner.hasName("generatoritem") ? "Alpha type for generator %@ set to %@"
                       : owner.hasName("effect")      ? "Alpha type for filter %@ set to %@"
                       : owner.hasName("clipitem")    ? "Alpha type for clip %@ set to %@"
                                                      : nullptr;
    if (!line)
        return RuleOutcome::fallback();
    return RuleOutcome::line(platform::stringWithFormat(line, nameText(owner), leaf.nodeValue));
}

// "Video track 2 disabled": the track as the lines of clips on it name it.
RuleOutcome trackStateChange(platform::XmlNode track, const std::string& shown)
{
    // The capital is set on the finished line, since the track word that starts it is in lower
    // case.
    return RuleOutcome::line(capitalizeFirstLetter(
        platform::stringWithFormat("%@track %i %@", trackWord(track), trackNumber(track), shown)));
}

} // namespace

// dispatch relies on this to choose formatChange, so a name handled there has to be accepted here
// as well.
bool isFormatAttribute(std::string_view nodeName) { return nodeName == "alphatype" || ruleFor(nodeName) != nullptr; }

RuleOutcome formatChange(const ChangedLeaf& leaf)
{
    if (leaf.nodeName == "alphatype")
        return alphaTypeChange(leaf);
    const AttributeRule* rule = ruleFor(leaf.nodeName);
    if (!rule)
        return RuleOutcome::fallback();
    const platform::XmlNode owner = ancestorAbove(leaf.nodeParent, rule->ownerLevelsAboveParent);
    const std::string shown = shownText(leaf, rule->shown);
    if (owner.hasName("sequence"))
        return RuleOutcome::line(platform::stringWithFormat(rule->sequenceLine, nameText(owner), shown));
    if (owner.hasName("clipitem") || (rule->acceptsMasterClip && owner.hasName("clip"))) {
        return RuleOutcome::line(platform::stringWithFormat(
            rule->clipLine, capitalisedClipKindWord(owner, rule->kindSearch), nameText(owner), shown));
    }
    if (rule->shown == Shown::EnabledWord && owner.hasName("filter")) {
        // The filter's parent is taken as its clip: "FALSE" for the filter Blur on Shot gives
        // "Blur filter for clip Shot disabled".
        return RuleOutcome::line(
            platform::stringWithFormat("%@ filter for clip %@ %@", nameText(owner), nameText(owner.parent()), shown));
    }
    if (rule->shown == Shown::EnabledWord && owner.hasName("track"))
        return trackStateChange(owner, shown);
    return RuleOutcome::fallback();
}

} // namespace reelkeep
