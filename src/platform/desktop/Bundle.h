#pragma once

#include "platform/plist/PlistValue.h"

#include <optional>
#include <string>

namespace platform {

// Application bundles laid out as Name.app/Contents/{Info.plist,MacOS/<exe>,Resources}.
namespace Bundle {

// The full path of the running executable.
std::string executablePath();
// The bundle that contains the running executable; none when it does not run from a bundle.
std::optional<std::string> mainBundlePath();
// Contents/Info.plist of a bundle; none when it is missing or unreadable.
std::optional<PlistDictionary> infoDictionary(const std::string& bundlePath);
// A string value of the running bundle's Info.plist; none outside a bundle or without the key.
std::optional<std::string> mainBundleInfoString(const std::string& key);

} // namespace Bundle
} // namespace platform
