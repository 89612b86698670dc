#pragma once

#include <string>
#include <string_view>

namespace platform {

// Case folding of ASCII letters only, as file-name extensions and type words need; other bytes,
// UTF-8 sequences included, stay as they are.
std::string asciiLowercased(std::string_view text);
bool endsWithIgnoringCase(std::string_view text, std::string_view suffix);

} // namespace platform
