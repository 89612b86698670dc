#pragma once

#include <filesystem>

// Where the tests find what the build made and the shared sample exports.
namespace testpaths {
std::filesystem::path buildDir();
std::filesystem::path sourceDir();
std::filesystem::path toolsDir();
std::filesystem::path bundleDir();
// ../shared/xmeml-samples beside the checkout; empty when it is not there.
std::filesystem::path xmemlSamplesDir();
} // namespace testpaths
