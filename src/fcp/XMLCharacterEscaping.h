#pragma once

#include <string>

namespace reelkeep {

// Text made safe for Final Cut Pro's XML import: every character above 159 becomes a decimal
// character reference ("&#233;"), a carriage return becomes "&#13;", everything else stays.
// A character outside the Basic Multilingual Plane becomes one reference to its code point, and
// bytes that are not UTF-8 become the replacement character.
std::string escapeCharactersInXMLString(const std::string& text);

} // namespace reelkeep
