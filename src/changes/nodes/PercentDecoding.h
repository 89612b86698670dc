#pragma once

#include <string>
#include <string_view>

namespace reelkeep {

// Names, ids and UUIDs in XMEML may carry URL escapes: every "%" followed by two hexadecimal digits
// becomes that byte. When an escape stands for a byte outside ASCII the raw text is kept unchanged.
std::string percentDecodedASCII(std::string_view raw);

} // namespace reelkeep
