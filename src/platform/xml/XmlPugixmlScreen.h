#pragma once

#include <string_view>

namespace platform {

// Whether pugixml may read text in place of libxml2, as far as its bytes tell: UTF-8 that libxml2
// accepts, no carriage returns, no control characters, only the predefined entities and character
// references, none of them to a blank in text that may be blank, no long runs of whitespace,
// nothing but markup after the last '>'.
// Anything else is libxml2's to read, and to refuse in its own words.
bool bytesSuitPugixml(std::string_view text);

} // namespace platform
