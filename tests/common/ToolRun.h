#pragma once

#include <filesystem>
#include <string>
#include <vector>

// What a command-line tool printed and how it ended.
struct ToolResult {
    int status = -1;
    std::string output;
    std::string errors;
};

// Runs a program with the environment and folder of the test; both pipes are read at once, so
// that a full one never stalls it.
ToolResult runTool(const std::filesystem::path& program, std::vector<std::string> arguments);

// What "TOOL --version" prints: the tool's name and the version of the bundle built beside it.
std::string versionLine(const std::string& tool);
