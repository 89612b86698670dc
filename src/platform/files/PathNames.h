#pragma once

#include <string>
#include <string_view>

namespace platform {

// Path strings taken apart as the platform's path methods do: trailing slashes are ignored, and a
// name whose only dot is its first character (".Trash") has no extension.
std::string lastPathComponent(std::string_view path);
std::string deletingLastPathComponent(std::string_view path);
std::string pathExtension(std::string_view path);
std::string deletingPathExtension(std::string_view path);

} // namespace platform
