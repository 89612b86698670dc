#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// Where the tests find what the build made and the shared sample exports.
namespace testpaths {
std::filesystem::path buildDir();
std::filesystem::path sourceDir();
std::filesystem::path toolsDir();
std::filesystem::path bundleDir();
// ../shared/xmeml-samples beside the checkout, whether it is there or not.
std::filesystem::path xmemlSamplesDir();
// The samples folder's .xml files in name order; none when the folder is missing.
std::vector<std::filesystem::path> xmemlSampleFiles();
// Under CI (CI=true) missing test data fails the test instead of skipping it, so that a run
// without the data is never reported as passed.
bool dataRequired();
// What is wrong when `path` (a sample or the samples folder) is not there; empty when it is.
std::string missingSample(const std::filesystem::path& path);
} // namespace testpaths

// Ends the test when `path` is missing: a skip that names the path, or a failure under CI.
#define REQUIRE_SAMPLE(path)                                                                                           \
    do {                                                                                                               \
        const std::string missing = testpaths::missingSample(path);                                                    \
        if (!missing.empty() && testpaths::dataRequired())                                                             \
            GTEST_FAIL() << missing;                                                                                   \
        if (!missing.empty())                                                                                          \
            GTEST_SKIP() << missing;                                                                                   \
    } while (false)
