#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The conventions every command-line tool here follows: --help on standard output, --version,
// usage errors on standard error with status 2, failures with status 1.
namespace cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// One option a tool accepts: a flag ("--json"), or with valueName an option that takes a value
// ("--filter KEY", also written "--filter=KEY").
struct Option {
    std::string_view name;
    std::string_view valueName = {};
};

// What a tool says about itself. usage: the synopsis lines; help: the rest of --help.
struct ToolText {
    std::string_view name;
    std::string_view usage;
    std::string_view help;
};

struct Arguments {
    std::map<std::string, std::string, std::less<>> options; // name to value ("" for a flag); the last repeat wins
    std::vector<std::pair<std::string, std::string>> given;  // every option with its value, in order
    std::vector<std::string> operands;

    bool has(std::string_view option) const { return options.contains(option); }
    std::optional<std::string> value(std::string_view option) const;
    // Every value of an option given more than once, in order.
    std::vector<std::string> values(std::string_view option) const;
    bool wantsHelp() const { return has("--help"); }
    bool wantsVersion() const { return has("--version"); }
};

struct ParsedArguments {
    std::optional<Arguments> arguments;
    std::string error; // why there are none
};

// Options may stand anywhere among the operands; "--" ends them and "-" alone is an operand.
// --help (-h) and --version are always known.
ParsedArguments parseArguments(const std::vector<std::string>& arguments, std::span<const Option> options);

// Print and return the exit status to leave with.
int showHelp(const ToolText& tool, std::ostream& out);
int showVersion(const ToolText& tool, std::ostream& out);
int usageError(const ToolText& tool, std::string_view problem, std::ostream& errors);
// "tool: message" on standard error; returns kExitFailure.
int failure(const ToolText& tool, std::string_view message, std::ostream& errors);

// For tools whose first word is a command: --help, -h or --version alone.
bool isHelpRequest(std::string_view argument);
bool isVersionRequest(std::string_view argument);

} // namespace cli
