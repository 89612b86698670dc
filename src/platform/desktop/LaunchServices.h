#pragma once

#include <string>

namespace platform {

// Makes an application bundle known to the desktop: writes its desktop entry
// "<CFBundleIdentifier>.desktop" into the user's applications folder, starting the bundle's
// executable and naming the bundle in "X-Bundle-Path". False when the bundle has no identifier or
// the entry cannot be written. iconName and categories, when given, become the entry's "Icon" and
// "Categories", so that the desktop's application menu lists it with its icon.
bool registerApplication(const std::string& bundlePath, const std::string& iconName = "",
                         const std::string& categories = "");

} // namespace platform
