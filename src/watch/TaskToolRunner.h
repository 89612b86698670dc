#pragma once

#include "watch/ToolRunner.h"

namespace reelkeep {

// The tools started as child processes by the external process runner.
class TaskToolRunner final : public ToolRunner {
public:
    void runTask(const std::string& tool, const std::vector<std::string>& arguments) override;
    void runTask(const std::string& tool, const std::vector<std::string>& arguments, double timeoutSeconds) override;
};

} // namespace reelkeep
