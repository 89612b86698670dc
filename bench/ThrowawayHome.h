#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// Runs the benchmarks with HOME in a throwaway folder, since the comparisons write to the log there.
inline int runBenchmarksInThrowawayHome(int argc, char** argv)
{
    namespace fs = std::filesystem;
    std::string home = (fs::temp_directory_path() / "reelkeep-bench-home.XXXXXX").string();
    if (!::mkdtemp(home.data()))
        return 1;
    ::setenv("HOME", home.c_str(), 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(home, ignored);
    return 0;
}
