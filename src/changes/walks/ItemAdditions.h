#pragma once

#include "changes/nodes/ComparisonLists.h"
#include "platform/xml/XmlNode.h"

#include <optional>
#include <string>
#include <string_view>

namespace reelkeep {

// Items that the newer version of a project has gained, and the lines that announce them.

// Whether an element of the newer document is an item the older one lacks: by its id when it has
// one, otherwise (clips, bins, multiclips and sequences only) by its UUID and its former UUIDs.
bool isNewItem(platform::XmlNode element, const ComparisonLists& lists);
// Whether a marker's name is one that no marker of the older document has.
bool isNewMarker(platform::XmlNode marker, const IndexedStringList& oldMarkerNames);
// The effects every clip carries, which are never announced.
bool isBuiltInEffectName(std::string_view name);

std::string multiclipAdditionLine(platform::XmlNode multiclip);
std::string clipAdditionLine(platform::XmlNode clipitem);
std::string binAdditionLine(platform::XmlNode bin);
std::string generatorAdditionLine(platform::XmlNode generatoritem);
std::string transitionAdditionLine(platform::XmlNode transitionitem);
std::string markerAdditionLine(platform::XmlNode marker);
std::string sequenceAdditionLine(platform::XmlNode sequence);
// None for a built-in effect.
std::optional<std::string> filterAdditionLine(platform::XmlNode effect);
// The same line for any effect, built-in ones included.
std::string newFilterLine(platform::XmlNode effect);

// A changed "name" leaf of an effect: the effect is taken for a new filter (or, inside a
// generator, a new generator).
std::optional<std::string> effectNameChangeLine(platform::XmlNode nameLeaf, std::string_view newText);
// A changed "name" leaf of a sequence: a new sequence when the sequence's UUID is new.
std::optional<std::string> sequenceNameChangeLine(platform::XmlNode nameLeaf, std::string_view newText,
                                                  const IndexedStringList& oldUUIDs);

} // namespace reelkeep
