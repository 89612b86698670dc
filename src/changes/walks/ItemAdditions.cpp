/*
 * Tests whether an element or marker of the newer document counts as added, and builds the lines
 * that announce additions. The tests look ids, UUIDs and names up in lists, while most line
 * builders just read the element and its ancestors and make no such test. filterAdditionLine and
 * the two name-change functions carry a test of their own and may return no line. Nothing is kept
 * between calls.
 */
#include "changes/walks/ItemAdditions.h"

#include "changes/nodes/NodeIdentity.h"
#include "changes/nodes/NodeWalk.h"
#include "changes/nodes/PercentDecoding.h"
#include "changes/wording/Timecode.h"
#include "changes/wording/WordingParts.h"
#include "platform/text/Format.h"
#include "platform/files/PathNames.h"

#include <algorithm>
#include <array>

namespace reelkeep {
namespace {

using platform::XmlNode;

// Matched as whole, case-sensitive names: "Crop" is held back, "crop" is not.
constexpr std::array<std::string_view, 8> kBuiltInEffects{
    "Basic Motion", "Audio Levels", "Drop Shadow", "Motion Blur", "Crop", "Distort", "Opacity", "Audio Pan",
};

// Only these are recognised by UUID when they carry no id.
constexpr std::array<std::string_view, 5> kItemsWithUUID{"clip", "clipitem", "bin", "multiclip", "sequence"};

bool isOneOf(std::string_view name, const auto& names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string atPart(XmlNode element)
{
    // The leading space belongs to the phrase, so an element without a start time leaves no gap:
    // 01:00:00:00 gives " at 01:00:00:00", no start gives an empty string.
    const std::optional<std::string> start = startTimeForNode(element);
    return start ? platform::stringWithFormat(" at %@", *start) : std::string();
}

// The name of a media file from its file URL, unescaped; the raw name when the escapes are not ASCII.
std::string mediaFileName(XmlNode pathurl)
{
    return percentDecodedASCII(platform::lastPathComponent(pathurl.stringValue()));
}

bool isNewByUUID(XmlNode element, const ComparisonLists& lists)
{
    const std::optional<std::string> uuid = uuidForNode(element);
    if (!uuid || lists.oldUUIDs.contains(*uuid))
        return false;
    // An item can carry a fresh UUID and keep former ones in its history. With U2 now and U1 in
    // the history, a U1 in the old list shows that the item was there before, so it is not new.
    const std::vector<std::string> history = uuidHistoryForNode(element);
    const bool hadFormerUUID = std::any_of(history.begin(), history.end(),
                                           [&](const std::string& former) { return lists.oldUUIDs.contains(former); });
    return !hadFormerUUID && lists.newUUIDs.contains(*uuid);
}

} // namespace

bool isNewItem(XmlNode element, const ComparisonLists& lists)
{
    // The lists hold ids as stored, so an id that decoding changes is in neither and is never new.
    if (const std::optional<std::string> id = idForNode(element))
        return !lists.oldIDs.contains(*id) && lists.newIDs.contains(*id);
    // Reached only without an id: an id, once found, settles the question and the UUID is not
    // consulted.
    return isOneOf(element.name(), kItemsWithUUID) && isNewByUUID(element, lists);
}

bool isNewMarker(XmlNode marker, const IndexedStringList& oldMarkerNames)
{
    // A marker without a name has nothing to match by and counts as new.
    const std::optional<std::string> name = nameForNode(marker);
    return !name || !oldMarkerNames.contains(*name);
}

bool isBuiltInEffectName(std::string_view name) { return isOneOf(name, kBuiltInEffects); }

std::string multiclipAdditionLine(XmlNode multiclip)
{
    const std::string at = atPart(multiclip);
    const std::string toSequence = contextPhrase(" to sequence %@", nodeParentWithName(multiclip, "sequence"));
    // The media file name wins over the multiclip's own name. The search covers descendants at any
    // depth, so the first pathurl found speaks for the whole multiclip.
    if (const XmlNode pathurl = multiclip.firstDescendantNamed("pathurl"))
        return platform::stringWithFormat("New multiclip added%@%@: %@", at, toSequence, mediaFileName(pathurl));
    if (const std::optional<std::string> name = nameForNode(multiclip))
        return platform::stringWithFormat("New multiclip added%@%@: %@", at, toSequence, *name);
    return platform::stringWithFormat("New multiclip added%@%@", at, toSequence);
}

std::string clipAdditionLine(XmlNode clipitem)
{
    const std::string track = trackWord(clipitem);
    const std::string kind = clipKindWord(clipitem, KindSearch::DirectChildren);
    // A clip item inside a multiclip always has the multiclip as an ancestor.
    const std::string toMulticlip = contextPhrase(" to multiclip %@", nodeParentWithName(clipitem, "multiclip"));
    const std::string forSequence = contextPhrase(" for sequence %@", nodeParentWithName(clipitem, "sequence"));
    const std::string at = atPart(clipitem);
    // Looks only at the clip's own file child, not deeper. If that file has no pathurl, the clip
    // is announced by its name, and without a name by track and kind alone.
    if (const XmlNode pathurl = clipitem.firstChildNamed("file").firstChildNamed("pathurl")) {
        return platform::stringWithFormat("New %@%@ %@ added%@%@%@", track, kind, mediaFileName(pathurl), toMulticlip,
                                          forSequence, at);
    }
    if (const std::optional<std::string> name = nameForNode(clipitem))
        return platform::stringWithFormat("New %@%@ %@ added%@%@%@", track, kind, *name, toMulticlip, forSequence, at);
    return platform::stringWithFormat("New %@%@ added%@%@%@", track, kind, toMulticlip, forSequence, at);
}

std::string binAdditionLine(XmlNode bin) { return platform::stringWithFormat("New bin added: %@", nameText(bin)); }

std::string generatorAdditionLine(XmlNode generatoritem)
{
    return platform::stringWithFormat("New generator %@ added%@%@", nameText(generatoritem),
                                      contextPhrase(" to sequence %@", nodeParentWithName(generatoritem, "sequence")),
                                      atPart(generatoritem));
}

std::string transitionAdditionLine(XmlNode transitionitem)
{
    return platform::stringWithFormat("New transition %@ added%@%@%@", nameText(transitionitem),
                                      contextPhrase(" to clip %@", nodeParentWithName(transitionitem, "clipitem")),
                                      contextPhrase(" for sequence %@", nodeParentWithName(transitionitem, "sequence")),
                                      atPart(transitionitem));
}

std::string markerAdditionLine(XmlNode marker)
{
    // A marker outside any clip item gets no clip part. The track word is worked out from the
    // marker, not from the clip.
    const XmlNode clip = nodeParentWithName(marker, "clipitem");
    const std::string toClip =
        clip ? platform::stringWithFormat(" to %@clip %@", trackWord(marker), nameText(clip)) : std::string();
    return platform::stringWithFormat("New marker %@ added%@%@%@", nameText(marker), toClip,
                                      contextPhrase(" for sequence %@", nodeParentWithName(marker, "sequence")),
                                      atPart(marker));
}

std::string sequenceAdditionLine(XmlNode sequence)
{
    return platform::stringWithFormat("New sequence added: %@", nameText(sequence));
}

std::optional<std::string> filterAdditionLine(XmlNode effect)
{
    // Tests the name as stored, before newFilterLine cuts it down to its last path component.
    if (isBuiltInEffectName(nameText(effect)))
        return std::nullopt;
    return newFilterLine(effect);
}

std::string newFilterLine(XmlNode effect)
{
    // A name such as Blurs/Soft is shown as Soft.
    return platform::stringWithFormat("New filter added%@: %@", contextPhrase(" for clip %@", clipOfEffect(effect)),
                                      platform::lastPathComponent(nameText(effect)));
}

std::optional<std::string> effectNameChangeLine(XmlNode nameLeaf, std::string_view newText)
{
    // Comes before the built-in test, so inside a generator a new text such as Crop still gives a
    // line. That line shows the generator's name, not the changed text.
    if (const XmlNode generator = nodeParentWithName(nameLeaf, "generatoritem"))
        return platform::stringWithFormat("New generator added: %@", nameText(generator));
    if (isBuiltInEffectName(newText))
        return std::nullopt;
    return platform::stringWithFormat("New filter added: %@", newText);
}

std::optional<std::string> sequenceNameChangeLine(XmlNode nameLeaf, std::string_view newText,
                                                  const IndexedStringList& oldUUIDs)
{
    const std::optional<std::string> uuid = uuidForNode(nameLeaf.parent());
    // A UUID the older document already had means the sequence was there before, and a missing one
    // leaves nothing to judge by, so neither gives a line.
    if (!uuid || oldUUIDs.contains(*uuid))
        return std::nullopt;
    return platform::stringWithFormat("New sequence added: %@", newText);
}

} // namespace reelkeep
