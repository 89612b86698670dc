/*
 * Checks command-line parsing and the three functions that print help, usage errors and failures.
 * Parsing is driven by a table of argument lists, each with its expected options, operands or
 * error text. The printing tests compare whole outputs and exit statuses.
 */
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// An option with a second member takes a value, and that word appears in the message when the
// value is missing; one without it is a flag.
constexpr cli::Option kOptions[] = {{"--json"}, {"--filter", "KEY"}};
constexpr cli::ToolText kTool{"tool", "usage: tool [--json] FILE\n", "\nDoes things.\n"};

// An empty error means that parsing must succeed; with an error set, options and operands are not
// compared.
struct ParseCase {
    const char* name;
    std::vector<std::string> arguments;
    std::map<std::string, std::string, std::less<>> options;
    std::vector<std::string> operands;
    std::string error;
};

TEST(CommandLineTest, ParsesOptionsAnywhereAndSaysWhatIsWrong)
{
    const std::vector<ParseCase> cases = {
        {"operands only", {"a", "b"}, {}, {"a", "b"}, ""},
        {"flag among operands", {"a", "--json", "b"}, {{"--json", ""}}, {"a", "b"}, ""},
        {"value after the option", {"--filter", "filterMarkers", "a"}, {{"--filter", "filterMarkers"}}, {"a"}, ""},
        {"value after an equals sign", {"--filter=filterBins"}, {{"--filter", "filterBins"}}, {}, ""},
        {"the last repeat wins", {"--filter=a", "--filter", "b"}, {{"--filter", "b"}}, {}, ""},
        {"short help", {"-h"}, {{"--help", ""}}, {}, ""},
        {"help and version are always known", {"--help", "--version"}, {{"--help", ""}, {"--version", ""}}, {}, ""},
        {"a lone dash is an operand", {"-"}, {}, {"-"}, ""},
        {"a double dash ends the options", {"--", "--json", "-x"}, {}, {"--json", "-x"}, ""},
        {"unknown option", {"--jsn"}, {}, {}, "unknown option '--jsn'"},
        {"unknown short option", {"-x"}, {}, {}, "unknown option '-x'"},
        {"a flag given a value", {"--json=1"}, {}, {}, "option '--json' takes no value"},
        {"a value missing", {"a", "--filter"}, {}, {}, "option '--filter' needs a value (KEY)"},
    };
    for (const ParseCase& row : cases) {
        SCOPED_TRACE(row.name);
        const cli::ParsedArguments parsed = cli::parseArguments(row.arguments, kOptions);
        EXPECT_EQ(parsed.error, row.error);
        // Arguments must be present exactly when no error is expected. The assertion ends the
        // whole test, so later rows do not run after a mismatch here.
        ASSERT_EQ(parsed.arguments.has_value(), row.error.empty());
        if (parsed.arguments) {
            EXPECT_EQ(parsed.arguments->options, row.options);
            EXPECT_EQ(parsed.arguments->operands, row.operands);
        }
    }
}

TEST(CommandLineTest, EveryValueOfARepeatedOptionIsKeptInOrder)
{
    // The options map keeps only the last value, while values() returns them all. An equals sign
    // with nothing after it counts as an empty value, a flag yields one empty string, and an
    // absent option yields an empty list.
    const cli::ParsedArguments parsed =
        cli::parseArguments({"--filter=a", "x", "--json", "--filter", "b", "--filter="}, kOptions);
    ASSERT_TRUE(parsed.arguments) << parsed.error;
    EXPECT_EQ(parsed.arguments->values("--filter"), (std::vector<std::string>{"a", "b", ""}));
    EXPECT_EQ(parsed.arguments->values("--json"), std::vector<std::string>{""});
    EXPECT_TRUE(parsed.arguments->values("--help").empty());
}

TEST(CommandLineTest, HelpGoesToOutputAndUsageErrorsToErrorsWithTheirStatuses)
{
    std::ostringstream out;
    EXPECT_EQ(cli::showHelp(kTool, out), cli::kExitSuccess);
    EXPECT_EQ(out.str(), "usage: tool [--json] FILE\n\nDoes things.\n");

    // A usage error adds the usage line and a hint to the message, whereas a failure prints the
    // message alone.
    std::ostringstream errors;
    EXPECT_EQ(cli::usageError(kTool, "a FILE is needed", errors), cli::kExitUsage);
    EXPECT_EQ(errors.str(),
              "tool: a FILE is needed\nusage: tool [--json] FILE\nTry 'tool --help' for more information.\n");

    std::ostringstream failure;
    EXPECT_EQ(cli::failure(kTool, "Film.xml: file not found", failure), cli::kExitFailure);
    EXPECT_EQ(failure.str(), "tool: Film.xml: file not found\n");
}

} // namespace
