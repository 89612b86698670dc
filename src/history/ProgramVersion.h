#pragma once

#include <optional>
#include <string>

namespace reelkeep {

// The "CFBundleVersion" of the bundle's Contents/Info.plist, which stamps the changelist caches;
// none without a bundle, an Info.plist or the key.
std::optional<std::string> programVersionOfBundle(const std::optional<std::string>& bundlePath);

} // namespace reelkeep
