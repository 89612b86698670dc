#pragma once

#include "platform/codes/Failure.h"

#include <optional>
#include <string>

namespace platform {

// Small named values kept with a file or folder ("user." attributes), read and written without
// following a link at the path. They travel with the item when it is renamed or moved on one
// volume; a volume without them simply answers none.
std::optional<std::string> extendedAttribute(const std::string& path, const std::string& name);
Outcome setExtendedAttribute(const std::string& path, const std::string& name, const std::string& value);
// Removes the value; true when it is gone (or never was there).
bool removeExtendedAttribute(const std::string& path, const std::string& name);

} // namespace platform
