#pragma once

#include "platform/xml/XmlNode.h"

#include <string_view>

// The rules both walks keep when they meet an element.
namespace reelkeep {

// Bookkeeping elements whose content is never compared nor entered.
bool isNeverCompared(std::string_view name);

// Changes inside a timecode or of a multiclip angle are not reported.
bool isTimecodeOrAngle(std::string_view name, platform::XmlNode parent);

// The leaf is the name of an element called parentName.
bool isNameOf(std::string_view name, platform::XmlNode parent, std::string_view parentName);

// An in point right after a changed start (an out point after an end) tells the same move again.
bool retellsMove(std::string_view name, std::string_view lastDescribed);

// A start right after a changed in point (an end after an out point): its line replaces the other's.
bool supersedesMove(std::string_view name, std::string_view lastDescribed);

// The element whose value an exporter-private one repeats in its own units ("in" for Premiere's
// "pproTicksIn"); empty for others.
std::string_view mirroredValueName(std::string_view name);

} // namespace reelkeep
