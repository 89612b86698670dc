#pragma once

#include <string>

namespace platform {

// Whether the workspace shows the folder at path as one file: a folder with a package extension
// (".app", ".bundle", ...) or with the bundle bit in its Finder flags.
bool isFilePackageAtPath(const std::string& path);

} // namespace platform
