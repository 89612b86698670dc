#pragma once

#include <string>
#include <string_view>

namespace platform {

// The text with every character lower-cased over the whole of Unicode, for comparisons that
// ignore case: "Über" and "ÜBER" fold alike. Bytes that are not UTF-8 stay as they are.
std::string caseFolded(std::string_view text);

} // namespace platform
