// launchctl: loads, unloads, removes and lists the user's launchd agents, which the agent runner
// of this home folder keeps and runs.
//   launchctl load PATH...     launchctl unload PATH...
//   launchctl remove LABEL     launchctl list [LABEL]
#include "AgentClient.h"
#include "CommandLine.h"
#include "LaunchdBus.h"
#include "RunnerState.h"
#include "SessionStart.h"

#include "platform/desktop/Bundle.h"
#include "platform/text/LineEscaping.h"

#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

using launchd::AgentClient;

// The commands listed here have to agree with commandLineProblem, and the exit statuses with what
// main returns.
constexpr cli::ToolText kTool{
    "launchctl",
    "usage: launchctl load PATH...\n"
    "       launchctl unload PATH...\n"
    "       launchctl remove LABEL\n"
    "       launchctl list [LABEL]\n",
    "\n"
    "Loads, unloads, removes and lists the agents of this home folder: property lists in\n"
    "~/Library/LaunchAgents that name a Program to run on file changes, at an interval, at load or\n"
    "when a file system is mounted. The agent runner (launchd-agent), reached over the session bus,\n"
    "keeps and runs them; a load starts it when none runs. It records what it ran in\n"
    "~/Library/Logs/launchd-agent.log.\n"
    "\n"
    "Commands:\n"
    "  load PATH...     load the jobs of these property lists\n"
    "  unload PATH...   unload the jobs loaded from these property lists\n"
    "  remove LABEL     remove a loaded job by its label\n"
    "  list [LABEL]     list the loaded jobs (pid, last exit status, label), or describe one\n"
    "  --help           show this help and exit\n"
    "  --version        show the version and exit\n"
    "\n"
    "Exit status:\n"
    "  0  done\n"
    "  1  a job could not be loaded, unloaded, removed or found, or the runner was unreachable\n"
    "  2  the command line was wrong\n"};

int usage(const std::string& problem) { return cli::usageError(kTool, problem, std::cerr); }

// The number of operands each command takes, checked before the bus is needed.
std::optional<std::string> commandLineProblem(const std::string& command, std::size_t operands)
{
    // Returns the complaint to show, or nothing when the command is known and its operand count
    // fits. main relies on this check when it takes the first operand of remove without looking.
    if (command == "list")
        return operands > 1 ? std::optional<std::string>("list takes at most one LABEL") : std::nullopt;
    if (command == "remove")
        return operands != 1 ? std::optional<std::string>("remove takes one LABEL") : std::nullopt;
    if (command == "load" || command == "unload")
        return operands == 0 ? std::optional<std::string>(command + " needs at least one PATH") : std::nullopt;
    return "unknown command '" + command + "'";
}

void complain(const std::string& message) { std::cerr << "launchctl: " << message << '\n'; }

// The first load makes the runner start with every later session, so loaded jobs survive a login.
void installSessionStart()
{
    const std::string runner =
        (std::filesystem::path(platform::Bundle::executablePath()).parent_path() / launchd::kRunnerFileName).string();
    if (const auto installed = launchd::SessionStart::install(runner); !installed)
        complain("the runner will not start with the next session: " + installed.failure().text());
}

std::string absolutePath(const std::string& path)
{
    // The runner is another process with a working directory of its own, so a relative path has to
    // be resolved here. From /home/u, "./a.plist" becomes /home/u/a.plist. Normalizing works on
    // the text alone and doesn't follow symbolic links; if the current folder can't be determined,
    // the path is sent as typed.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

// Runs one request; a runner that went away just then is started again for a load, and means
// "nothing is loaded" for everything else, unless a runner was killed with jobs in hand: the runner
// started then carries on with them.
bool request(AgentClient& client, bool startRunner, const std::string& missingMessage,
             const std::function<void()>& call)
{
    // Read once, before the first attempt, so both attempts treat a missing runner alike.
    startRunner = startRunner || launchd::RunnerStateFile(launchd::homeFolder()).read().has_value();
    // The second attempt covers a runner that exits between the check and the call. Since call may
    // run twice, it has to be repeatable; the callbacks in list assign their result instead of
    // appending to it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            if (startRunner && !client.ensureRunner()) {
                complain("the agent runner did not start");
                return false;
            }
            if (!startRunner && !client.isRunnerUp()) {
                // An empty missingMessage marks a request for which no runner is a good answer: a
                // plain list then shows an empty table and succeeds, while unload or remove
                // complains and fails.
                if (!missingMessage.empty())
                    complain(missingMessage);
                return missingMessage.empty();
            }
            call();
            return true;
        } catch (const sdbus::Error& error) {
            // Only a missing runner is worth another try, and only once. An error that the runner
            // itself reports, such as a refused job file, is shown at once.
            if (attempt == 0 && AgentClient::isRunnerMissing(error))
                continue;
            complain(error.getMessage());
            return false;
        }
    }
    complain("the agent runner is not answering");
    return false;
}

void printValue(const sdbus::Variant& value, const std::string& indent)
{
    // The type strings are D-Bus signatures: s is a string, b a boolean, i a 32-bit integer and as
    // an array of strings. A new kind of value in the job's description needs a branch here.
    // Strings are escaped so that a line break inside one can't look like another entry.
    const std::string type = value.peekValueType();
    if (type == "s") {
        std::cout << '"' << platform::escapedForOneLine(value.get<std::string>()) << '"';
    } else if (type == "b") {
        std::cout << (value.get<bool>() ? "true" : "false");
    } else if (type == "i") {
        std::cout << value.get<std::int32_t>();
    } else if (type == "as") {
        std::cout << "(\n";
        for (const std::string& item : value.get<std::vector<std::string>>())
            std::cout << indent << "\t\"" << platform::escapedForOneLine(item) << "\";\n";
        std::cout << indent << ')';
    }
}

int list(AgentClient& client, const std::vector<std::string>& arguments)
{
    if (arguments.size() == 1) {
        const std::string& label = arguments.front();
        std::map<std::string, sdbus::Variant> job;
        // Unlike the plain list below, asking for one label without a runner is an error, hence
        // the message. The map prints its entries sorted by key.
        if (!request(client, false, "Could not find service \"" + label + "\"", [&] { job = client.job(label); }))
            return 1;
        std::cout << "{\n";
        for (const auto& [key, value] : job) {
            std::cout << "\t\"" << key << "\" = ";
            printValue(value, "\t");
            std::cout << ";\n";
        }
        std::cout << "};\n";
        return 0;
    }
    std::vector<AgentClient::JobListEntry> jobs;
    if (!request(client, false, {}, [&] { jobs = client.list(); }))
        return 1;
    std::cout << "PID\tStatus\tLabel\n";
    for (const AgentClient::JobListEntry& job : jobs) {
        // One job a line, whatever its label holds.
        const std::string label = platform::escapedForOneLine(std::get<0>(job));
        // The tuple holds label, pid and last status, in another order than the columns. A pid of
        // 4321 prints "4321", "-" and the label, since a running job has no final status yet; pid
        // 0 with status 1 prints "-", "1" and the label.
        if (const std::int32_t pid = std::get<1>(job))
            std::cout << pid << "\t-\t" << label << '\n';
        else
            std::cout << "-\t" << std::get<2>(job) << '\t' << label << '\n';
    }
    return 0;
}

} // namespace

// Checks that need no bus come first, so help, version and usage errors work outside a desktop
// session too.
int main(int argc, char** argv)
{
    if (argc < 2)
        return usage("a command is needed");
    const std::string command = argv[1];
    const std::vector<std::string> arguments(argv + 2, argv + argc);
    // Help and version count only when they stand alone; "--help list" goes on to
    // commandLineProblem and ends as an unknown command.
    if (cli::isHelpRequest(command) && arguments.empty())
        return cli::showHelp(kTool, std::cout);
    if (cli::isVersionRequest(command) && arguments.empty())
        return cli::showVersion(kTool, std::cout);
    if (const std::optional<std::string> problem = commandLineProblem(command, arguments.size()))
        return usage(*problem);

    // The bus name is derived from this folder, so without HOME there is no way to tell which
    // runner to ask.
    const std::string home = launchd::homeFolder();
    if (home.empty()) {
        complain("HOME is not set");
        return 1;
    }
    std::unique_ptr<sdbus::IConnection> bus;
    try {
        bus = sdbus::createSessionBusConnection();
    } catch (const sdbus::Error& error) {
        complain("no session bus (" + error.getMessage() + "); run inside a desktop session or under dbus-run-session");
        return 1;
    }
    AgentClient client(*bus, launchd::busNameForHome(home));

    if (command == "list")
        return list(client, arguments);

    bool ok = true;
    if (command == "load") {
        installSessionStart();
        // The request stands before "&& ok" so that it runs even after an earlier failure. With
        // three paths of which the second fails, the third is still loaded and the exit status is
        // 1. The unload loop keeps the same order.
        for (const std::string& path : arguments)
            ok = request(client, true, {}, [&] { client.load(absolutePath(path)); }) && ok;
    } else if (command == "unload") {
        for (const std::string& path : arguments) {
            // Made absolute in the same way as for load, so both commands send the same text for
            // the same file.
            const std::string absolute = absolutePath(path);
            ok = request(client, false, "Error unloading: nothing is loaded from " + absolute,
                         [&] { client.unload(absolute); }) &&
                 ok;
        }
    } else {
        const std::string& label = arguments.front();
        ok = request(client, false, "Error removing: " + label + " is not loaded", [&] { client.remove(label); });
    }
    return ok ? 0 : 1;
}
