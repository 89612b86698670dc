#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// The longest file name a folder entry may have.
inline constexpr std::size_t kMaxNameBytes = 255;

// The name unchanged when it has at most room bytes; otherwise its start, cut between characters,
// followed by "~" and eight hexadecimal digits of a digest of the whole name, room bytes at most,
// so that two long names that begin alike stay apart, and the same name always fits the same way.
std::string fittedName(const std::string& name, std::size_t room);

// The name's start of at most room bytes, cut between characters, never inside one.
std::string cutBetweenCharacters(const std::string& name, std::size_t room);

// The FNV-1a digest of the text: the same in every run and every process.
std::uint64_t stableDigest(const std::string& text);

} // namespace platform
