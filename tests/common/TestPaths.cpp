#include "TestPaths.h"

#include <cstdlib>

namespace fs = std::filesystem;

namespace testpaths {

static fs::path fromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? fs::path(value) : fs::path();
}

fs::path buildDir() { return fromEnvironment("REELKEEP_BUILD_DIR"); }
fs::path sourceDir() { return fromEnvironment("REELKEEP_SOURCE_DIR"); }
fs::path toolsDir() { return buildDir() / "bin"; }
fs::path bundleDir() { return buildDir() / "Reelkeep.app"; }

fs::path xmemlSamplesDir()
{
    fs::path samples = sourceDir().parent_path() / "shared" / "xmeml-samples";
    return fs::is_directory(samples) ? samples : fs::path();
}

} // namespace testpaths
