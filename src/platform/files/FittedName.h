#pragma once

#include <cstddef>
#include <string>

namespace platform {

// The longest file name a folder entry may have.
inline constexpr std::size_t kMaxNameBytes = 255;

// The name unchanged when it has at most room bytes; otherwise its start, cut between characters,
// followed by "~" and eight hexadecimal digits of a digest of the whole name, room bytes at most,
// so that two long names that begin alike stay apart, and the same name always fits the same way.
std::string fittedName(const std::string& name, std::size_t room);

} // namespace platform
