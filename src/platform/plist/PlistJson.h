#pragma once

#include "platform/plist/PlistValue.h"

#include <string>

namespace platform {

// A property-list value as JSON: dictionaries as objects (keys in order), dates as ISO 8601 UTC
// strings.
std::string jsonFromPlist(const platform::PlistValue& value);

} // namespace platform
