#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The ways a property-list file is found damaged: each one written in place of a good file, for
// table tests of every reader.
namespace damaged {

enum class Kind { Nul, DeepNesting, DeepBinaryNesting, Fifo, Device, Truncated, BinaryNoise, Folder };

std::vector<Kind> allKinds();
std::string name(Kind kind);

// Puts a damaged file of the kind at path, made from good (an XML property list) where it
// needs one; its parent folders are created.
void write(Kind kind, const std::filesystem::path& path, const std::string& good);

// What stands at path, to show that nothing replaced a damaged file: its type and its bytes.
std::string snapshot(const std::filesystem::path& path);

} // namespace damaged
