// launchctl: loads, unloads, removes and lists the user's launchd agents, which the agent runner
// of this home folder keeps and runs.
//   launchctl load PATH...     launchctl unload PATH...
//   launchctl remove LABEL     launchctl list [LABEL]
#include "AgentClient.h"
#include "LaunchdBus.h"
#include "SessionStart.h"

#include "platform/Bundle.h"

#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

using launchd::AgentClient;

int usage()
{
    std::cerr << "usage: launchctl load PATH...\n"
                 "       launchctl unload PATH...\n"
                 "       launchctl remove LABEL\n"
                 "       launchctl list [LABEL]\n";
    return 64;
}

void complain(const std::string& message) { std::cerr << "launchctl: " << message << '\n'; }

// The first load makes the runner start with every later session, so loaded jobs survive a login.
void installSessionStart()
{
    std::string error;
    const std::string runner =
        (std::filesystem::path(platform::Bundle::executablePath()).parent_path() / launchd::kRunnerFileName).string();
    if (launchd::SessionStart::install(runner, error).empty())
        complain("the runner will not start with the next session: " + error);
}

std::string absolutePath(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

// Runs one request; a runner that went away just then is started again for a load, and means
// "nothing is loaded" for everything else.
bool request(AgentClient& client, bool startRunner, const std::string& missingMessage,
             const std::function<void()>& call)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            if (startRunner && !client.ensureRunner()) {
                complain("the agent runner did not start");
                return false;
            }
            if (!startRunner && !client.isRunnerUp()) {
                if (!missingMessage.empty())
                    complain(missingMessage);
                return missingMessage.empty();
            }
            call();
            return true;
        } catch (const sdbus::Error& error) {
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
    const std::string type = value.peekValueType();
    if (type == "s") {
        std::cout << '"' << value.get<std::string>() << '"';
    } else if (type == "b") {
        std::cout << (value.get<bool>() ? "true" : "false");
    } else if (type == "i") {
        std::cout << value.get<std::int32_t>();
    } else if (type == "as") {
        std::cout << "(\n";
        for (const std::string& item : value.get<std::vector<std::string>>())
            std::cout << indent << "\t\"" << item << "\";\n";
        std::cout << indent << ')';
    }
}

int list(AgentClient& client, const std::vector<std::string>& arguments)
{
    if (arguments.size() > 1)
        return usage();
    if (arguments.size() == 1) {
        const std::string& label = arguments.front();
        std::map<std::string, sdbus::Variant> job;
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
        const std::string& label = std::get<0>(job);
        if (const std::int32_t pid = std::get<1>(job))
            std::cout << pid << "\t-\t" << label << '\n';
        else
            std::cout << "-\t" << std::get<2>(job) << '\t' << label << '\n';
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return usage();
    const std::string command = argv[1];
    const std::vector<std::string> arguments(argv + 2, argv + argc);

    const std::string home = launchd::homeFolder();
    if (home.empty()) {
        complain("HOME is not set");
        return 1;
    }
    std::unique_ptr<sdbus::IConnection> bus;
    try {
        bus = sdbus::createSessionBusConnection();
    } catch (const sdbus::Error& error) {
        complain("no session bus: " + error.getMessage());
        return 1;
    }
    AgentClient client(*bus, launchd::busNameForHome(home));

    if (command == "list")
        return list(client, arguments);

    if (arguments.empty())
        return usage();
    bool ok = true;
    if (command == "load") {
        installSessionStart();
        for (const std::string& path : arguments)
            ok = request(client, true, {}, [&] { client.load(absolutePath(path)); }) && ok;
    } else if (command == "unload") {
        for (const std::string& path : arguments) {
            const std::string absolute = absolutePath(path);
            ok = request(client, false, "Error unloading: nothing is loaded from " + absolute,
                         [&] { client.unload(absolute); }) &&
                 ok;
        }
    } else if (command == "remove") {
        if (arguments.size() != 1)
            return usage();
        const std::string& label = arguments.front();
        ok = request(client, false, "Error removing: " + label + " is not loaded", [&] { client.remove(label); });
    } else {
        return usage();
    }
    return ok ? 0 : 1;
}
