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

// The exit status, standard output (or only its start) and standard error, each checked.
void expectToolResult(const ToolResult& result, int status, const std::string& output, const std::string& errors,
                      bool outputIsPrefix = false);

// What "TOOL --version" prints: the tool's name and the version of the bundle built beside it.
std::string versionLine(const std::string& tool);
