/*
 * Small text pieces and element lookups that the wording rules join into lines. They return empty
 * text or an empty node when something is absent, so callers can put the results straight into a
 * format.
 */
#include "changes/wording/WordingParts.h"

#include "changes/nodes/NodeIdentity.h"
#include "changes/nodes/NodeWalk.h"
#include "changes/nodes/TextCase.h"
#include "platform/text/Format.h"

namespace reelkeep {
namespace {

// Descendants also finds markers of a subclip or freeze frame nested deeper in the clip;
// DirectChildren ignores those.
bool holds(platform::XmlNode clip, std::string_view element, KindSearch search)
{
    return search == KindSearch::Descendants ? static_cast<bool>(clip.firstDescendantNamed(element))
                                             : static_cast<bool>(clip.firstChildNamed(element));
}

} // namespace

std::string clipKindWord(platform::XmlNode clip, KindSearch search)
{
    if (holds(clip, "subclipinfo", search))
        return "subclip";
    if (holds(clip, "stillframeoffset", search))
        return "freeze frame";
    return "clip";
}

std::string capitalisedClipKindWord(platform::XmlNode clip, KindSearch search)
{
    return capitalizeFirstLetter(clipKindWord(clip, search));
}

std::string trackWord(platform::XmlNode node)
{
    if (node.hasAncestorOrSelfNamed("video"))
        return "video ";
    if (node.hasAncestorOrSelfNamed("audio"))
        return "audio ";
    return {};
}

bool isClipElement(platform::XmlNode node) { return node.hasName("clipitem") || node.hasName("clip"); }

platform::XmlNode clipOfEffect(platform::XmlNode effect)
{
    // Any master clip above the effect wins, even when a clip item is nearer.
    const platform::XmlNode clip = nodeParentWithName(effect, "clip");
    return clip ? clip : nodeParentWithName(effect, "clipitem");
}

std::string nameText(platform::XmlNode element) { return nameForNode(element).value_or(std::string()); }

std::string contextPhrase(std::string_view format, platform::XmlNode element)
{
    // Leaves out the whole phrase, not just the name. An element that exists but has no name still
    // gets the phrase, with empty text in its place.
    if (!element)
        return {};
    return platform::stringWithFormat(format, nameText(element));
}

} // namespace reelkeep
