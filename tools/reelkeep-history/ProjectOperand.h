#pragma once

#include <optional>
#include <string>

namespace reelkeep {

class Settings;

// What the command's PROJECT names: a version folder, or a watched project by its file's path or
// its file name, whose version folder is then found in the storage folder of the settings, as the
// window finds it.
struct ProjectOperand {
    std::string versionFolder;
    // The watched project the folder belongs to; none for a folder of a project no longer watched.
    std::optional<std::string> projectPath;
};

// The operand, or the message that says why it names nothing usable.
struct ProjectOperandResult {
    std::optional<ProjectOperand> operand;
    std::string problem;
};

// The path made absolute and normal, without a trailing slash: records carry the full path of every
// file, and the window reads the same cache.
std::string fullPath(const std::string& path);

ProjectOperandResult findProjectOperand(const std::string& given, const Settings& settings);

} // namespace reelkeep
