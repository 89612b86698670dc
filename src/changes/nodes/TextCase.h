#pragma once

#include <string>
#include <string_view>

namespace reelkeep {

// The text with its first character upper-cased and the rest unchanged; empty text stays empty.
std::string capitalizeFirstLetter(std::string_view text);

// Every word (a run of characters between blanks and line ends) with its first character upper-cased
// and the others lower-cased: "clip" gives "Clip", "generatoritem" gives "Generatoritem".
std::string capitalizedWords(std::string_view text);

} // namespace reelkeep
