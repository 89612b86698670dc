#pragma once

#include <string>

namespace platform {

// Makes an application bundle known to the desktop: writes its desktop entry
// "<CFBundleIdentifier>.desktop" into the user's applications folder, starting the bundle's
// executable and naming the bundle in "X-Bundle-Path". False when the bundle has no identifier or
// the entry cannot be written.
bool registerApplication(const std::string& bundlePath);

} // namespace platform
