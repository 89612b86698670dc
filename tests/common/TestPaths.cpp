/*
 * Builds the tests' folders from two environment variables and words the message for missing
 * samples. REQUIRE_SAMPLE combines that message with dataRequired() to choose between a skip and a
 * failure.
 */
#include "TestPaths.h"

#include <algorithm>
#include <cstdlib>

namespace fs = std::filesystem;

namespace testpaths {

// An unset variable gives an empty path, which makes the paths built on it relative: toolsDir()
// becomes "bin".
static fs::path fromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? fs::path(value) : fs::path();
}

fs::path buildDir() { return fromEnvironment("REELKEEP_BUILD_DIR"); }
fs::path sourceDir() { return fromEnvironment("REELKEEP_SOURCE_DIR"); }
fs::path toolsDir() { return buildDir() / "bin"; }
fs::path bundleDir() { return buildDir() / "Reelkeep.app"; }

// With the sources in /w/app this is /w/shared/xmeml-samples. Only the text of the path is worked
// on.
fs::path xmemlSamplesDir() { return (sourceDir().parent_path() / "shared" / "xmeml-samples").lexically_normal(); }

std::vector<fs::path> xmemlSampleFiles()
{
    std::vector<fs::path> found;
    // With an error code a missing folder gives an empty range instead of an exception.
    std::error_code unreadable;
    for (const fs::directory_entry& entry : fs::directory_iterator(xmemlSamplesDir(), unreadable)) {
        if (entry.path().extension() == ".xml")
            found.push_back(entry.path());
    }
    // Directory order is unspecified.
    std::sort(found.begin(), found.end());
    return found;
}

bool dataRequired()
{
    const std::string ci = fromEnvironment("CI").string();
    return ci == "true" || ci == "1";
}

std::string missingSample(const fs::path& path)
{
    if (fs::exists(path))
        return {};
    const std::string what = path == xmemlSamplesDir() ? "the XMEML samples folder " : "the XMEML sample ";
    std::string message = what + path.string() +
                          " is not there (the tests read ../shared/xmeml-samples "
                          "beside the checkout)";
    if (dataRequired())
        message += "; CI=true, so the test fails instead of skipping";
    return message;
}

} // namespace testpaths
