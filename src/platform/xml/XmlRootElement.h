#pragma once

#include <optional>
#include <string>

namespace platform {

// The name of the file's root element, read only as far as its start tag; none when the file cannot
// be read or holds no element there. Nothing is fetched from outside the file.
std::optional<std::string> rootElementNameOfFile(const std::string& path);

} // namespace platform
