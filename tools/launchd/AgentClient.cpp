#include "AgentClient.h"

#include "LaunchdBus.h"

#include "platform/desktop/Bundle.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace launchd {
namespace {

using namespace std::chrono_literals;

constexpr auto kStartTimeout = 5s;
constexpr std::uint64_t kCallTimeoutMicroseconds = 10'000'000;

// Detached from launchctl (a session of its own, standard streams on the null device), so that
// whoever waits for launchctl's output does not wait for the runner too.
bool spawnRunner(const std::string& path)
{
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        ::setsid();
        // The middle process exits at once, so the runner is not left as an unreaped child of
        // launchctl. Not being the session leader, it cannot pick up a controlling terminal
        // either.
        if (::fork() != 0)
            ::_exit(0);
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, STDIN_FILENO);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
        }
        char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
        ::execv(path.c_str(), argv);
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // True means only that the first fork worked. A failed exec shows up later, when the bus name
    // does not appear before ensureRunner's deadline.
    return true;
}

} // namespace

AgentClient::AgentClient(sdbus::IConnection& bus, std::string busName) : m_bus(bus), m_busName(std::move(busName)) {}

sdbus::IProxy& AgentClient::runner()
{
    if (!m_runner)
        m_runner = sdbus::createProxy(m_bus, m_busName, kObjectPath);
    return *m_runner;
}

bool AgentClient::isRunnerUp()
{
    // The question goes to the bus daemon, so it is answered even when no runner exists. The
    // runner registers its methods before it requests the name, so an owned name means there is an
    // object to call.
    auto daemon = sdbus::createProxy(m_bus, "org.freedesktop.DBus", "/org/freedesktop/DBus");
    bool owned = false;
    daemon->callMethod("NameHasOwner")
        .onInterface("org.freedesktop.DBus")
        .withArguments(m_busName)
        .storeResultsTo(owned);
    return owned;
}

bool AgentClient::ensureRunner()
{
    if (isRunnerUp())
        return true;
    const std::string path =
        (std::filesystem::path(platform::Bundle::executablePath()).parent_path() / kRunnerFileName).string();
    if (!spawnRunner(path))
        return false;
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    // Looks about every 20 ms for up to 5 s. If two launchctl processes start a runner at once,
    // the one that fails to get the name exits, and both callers find the other.
    while (std::chrono::steady_clock::now() < deadline) {
        if (isRunnerUp())
            return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

bool AgentClient::isRunnerMissing(const sdbus::Error& error)
{
    // NoReply belongs here because the bus daemon sends it when the runner disconnects before
    // answering.
    const std::string& name = error.getName();
    return name == "org.freedesktop.DBus.Error.ServiceUnknown" || name == "org.freedesktop.DBus.Error.NameHasNoOwner" ||
           name == "org.freedesktop.DBus.Error.NoReply" || name == "org.freedesktop.DBus.Error.Disconnected";
}

std::string AgentClient::load(const std::string& path)
{
    std::string label;
    runner()
        .callMethod("Load")
        .onInterface(kInterface)
        .withTimeout(kCallTimeoutMicroseconds)
        .withArguments(path)
        .storeResultsTo(label);
    return label;
}

void AgentClient::unload(const std::string& path)
{
    runner().callMethod("Unload").onInterface(kInterface).withTimeout(kCallTimeoutMicroseconds).withArguments(path);
}

void AgentClient::remove(const std::string& label)
{
    runner().callMethod("Remove").onInterface(kInterface).withTimeout(kCallTimeoutMicroseconds).withArguments(label);
}

std::vector<AgentClient::JobListEntry> AgentClient::list()
{
    std::vector<JobListEntry> jobs;
    runner().callMethod("List").onInterface(kInterface).withTimeout(kCallTimeoutMicroseconds).storeResultsTo(jobs);
    return jobs;
}

std::map<std::string, sdbus::Variant> AgentClient::job(const std::string& label)
{
    // Optional entries are left out of the answer, such as PID while the job is not running, so
    // look keys up before reading them.
    std::map<std::string, sdbus::Variant> description;
    runner()
        .callMethod("Job")
        .onInterface(kInterface)
        .withTimeout(kCallTimeoutMicroseconds)
        .withArguments(label)
        .storeResultsTo(description);
    return description;
}

} // namespace launchd
