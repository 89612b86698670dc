#pragma once

#include <string>

namespace platform {

// A random RFC 4122 (version 4) UUID in upper-case text form.
std::string newUuidString();

} // namespace platform
