#pragma once

#include <string>
#include <string_view>

namespace platform {

// Text made fit for one line of a log or a listing, and for the bus, which carries only valid
// UTF-8: control characters become escapes ("\n", "\r", "\t", or "\x" and two hex digits), and so
// does every byte that is not part of valid UTF-8. Everything else, backslashes included, is
// kept, so that ordinary text stays exactly as it was.
std::string escapedForOneLine(std::string_view text);

} // namespace platform
