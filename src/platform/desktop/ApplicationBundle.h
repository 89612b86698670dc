#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// Application bundles opened by their path rather than through a desktop entry: the bundles the
// program carries or finds in an applications folder.
namespace ApplicationBundle {

// "Contents/MacOS/<CFBundleExecutable>" of the bundle when that is an executable file; none for
// anything that is not an application bundle.
std::optional<std::string> executablePath(const std::string& bundlePath);
inline bool isApplicationBundle(const std::string& path) { return executablePath(path).has_value(); }
// The integer value of the bundle's "CFBundleVersion"; 0 when there is none.
long long bundleVersion(const std::string& bundlePath);

// Starts the bundle's executable with the arguments and returns at once; false when it is no
// application bundle or could not be started.
bool launch(const std::string& bundlePath, const std::vector<std::string>& arguments = {});

} // namespace ApplicationBundle
} // namespace platform
