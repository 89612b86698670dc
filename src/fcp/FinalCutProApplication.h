#pragma once

#include <cstdint>
#include <string>

namespace reelkeep {

// Final Cut Pro as the workspace sees it: running or not, and opening projects in it.
class FinalCutProApplication {
public:
    static bool isRunning();
    // Opens the project in Final Cut Pro, starting it when needed; only starts it without a path.
    static void open(const std::string& projectPath, std::uint32_t launchOptions);
};

} // namespace reelkeep
