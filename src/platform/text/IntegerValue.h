#pragma once

#include <cstdint>
#include <string_view>

namespace reelkeep {

// The leading decimal integer of a text, optionally signed and after leading blanks; 0 when there
// is none. Values beyond the 32-bit range are clamped to it.
std::int32_t integerValue(std::string_view text);

} // namespace reelkeep
