/*
 * Sorts a tool's arguments into options and operands by the table the tool passes in, and prints
 * help, version and error texts. Parsing is one pass from left to right that stops at the first
 * mistake and then returns a message with no arguments. The printing functions hand back the exit
 * status, so a tool can return their result directly.
 */
#include "CommandLine.h"

#include <algorithm>
#include <ostream>

namespace cli {

namespace {

constexpr Option kAlwaysKnown[] = {{"--help"}, {"-h"}, {"--version"}};

// The common options are searched first, so they win over a tool's entry of the same name. The
// pointer leads into one of the two tables and stays good as long as that table does.
const Option* findOption(std::string_view name, std::span<const Option> options)
{
    for (std::span<const Option> table : {std::span<const Option>(kAlwaysKnown), options}) {
        const auto found = std::find_if(table.begin(), table.end(), [&](const Option& o) { return o.name == name; });
        if (found != table.end())
            return &*found;
    }
    return nullptr;
}

} // namespace

std::optional<std::string> Arguments::value(std::string_view option) const
{
    const auto found = options.find(option);
    if (found == options.end())
        return std::nullopt;
    return found->second;
}

std::vector<std::string> Arguments::values(std::string_view option) const
{
    std::vector<std::string> found;
    // Goes through given because the options map keeps only the last value of a repeated option.
    for (const auto& [name, value] : given) {
        if (name == option)
            found.push_back(value);
    }
    return found;
}

ParsedArguments parseArguments(const std::vector<std::string>& arguments, std::span<const Option> options)
{
    Arguments parsed;
    bool optionsEnded = false;
    for (auto argument = arguments.begin(); argument != arguments.end(); ++argument) {
        // The size test lets an empty argument and a lone "-" through as operands.
        if (optionsEnded || argument->size() < 2 || argument->front() != '-') {
            parsed.operands.push_back(*argument);
            continue;
        }
        if (*argument == "--") {
            optionsEnded = true;
            continue;
        }
        const std::size_t equals = argument->find('=');
        // Without an equals sign the position is npos and the whole argument is the name;
        // "--filter=KEY" gives "--filter".
        const std::string name = argument->substr(0, equals);
        const Option* option = findOption(name, options);
        if (!option)
            return {std::nullopt, "unknown option '" + name + "'"};
        // Both spellings share one key, so wantsHelp has a single name to look up.
        const std::string key = name == "-h" ? "--help" : name;
        std::string value;
        if (option->valueName.empty()) {
            if (equals != std::string::npos)
                return {std::nullopt, "option '" + name + "' takes no value"};
        } else if (equals != std::string::npos) {
            // Only the first equals sign splits: "--filter=a=b" gives "a=b", and "--filter=" gives
            // an empty value without an error.
            value = argument->substr(equals + 1);
        } else if (std::next(argument) != arguments.end()) {
            // The next argument is consumed as the value whatever it looks like, even when it
            // begins with a dash.
            ++argument;
            value = *argument;
        } else {
            return {std::nullopt, "option '" + name + "' needs a value (" + std::string(option->valueName) + ")"};
        }
        // Copies the value, which the next line then moves away; the order cannot be swapped.
        parsed.options[key] = value;
        parsed.given.emplace_back(key, std::move(value));
    }
    return {std::move(parsed), {}};
}

int showHelp(const ToolText& tool, std::ostream& out)
{
    out << tool.usage << tool.help;
    return kExitSuccess;
}

int showVersion(const ToolText& tool, std::ostream& out)
{
    out << tool.name << " (Reelkeep) " << REELKEEP_VERSION << '\n';
    return kExitSuccess;
}

int usageError(const ToolText& tool, std::string_view problem, std::ostream& errors)
{
    // The usage text follows as it is, so it must end with a newline for the hint to start on its
    // own line.
    errors << tool.name << ": " << problem << '\n'
           << tool.usage << "Try '" << tool.name << " --help' for more information.\n";
    return kExitUsage;
}

int failure(const ToolText& tool, std::string_view message, std::ostream& errors)
{
    errors << tool.name << ": " << message << '\n';
    return kExitFailure;
}

bool isHelpRequest(std::string_view argument) { return argument == "--help" || argument == "-h"; }

bool isVersionRequest(std::string_view argument) { return argument == "--version"; }

} // namespace cli
