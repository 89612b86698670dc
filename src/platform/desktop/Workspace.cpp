/*
 * Finds, starts and activates applications through their desktop entries, the session bus and
 * xdg-open. openFiles() turns an entry into command lines, starts them and, for applications
 * registered with a bundle path, waits until they have exited or own their name on the bus before
 * activating them. The waits for started programs go through waitUntil() and are bounded by the
 * shared launch timeout, which can be changed at run time.
 */
#include "platform/desktop/Workspace.h"

#include "platform/events/AppleEventCodes.h"
#include "platform/events/AppleEventTransport.h"
#include "platform/process/ChildProcess.h"
#include "platform/desktop/DesktopEntry.h"
#include "platform/files/FileURL.h"
#include "platform/process/ProgramSearch.h"
#include "platform/events/SessionBusNames.h"

#include <sdbus-c++/sdbus-c++.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>

namespace platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Kept as a count of milliseconds in an atomic, so one thread may set it while others read it. A
// wait already under way keeps the timeout it began with.
std::atomic<std::chrono::milliseconds::rep> g_launchTimeout{std::chrono::milliseconds(30s).count()};

// Activation is a courtesy: an application that does not answer soon is left as it is.
constexpr std::int32_t kActivationTimeoutTicks = 2 * 60;

std::string absolutePath(const std::string& path)
{
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    // When no absolute path can be formed, the path is passed on as given.
    return error ? path : absolute.lexically_normal().string();
}

// argv must hold at least the program; the result is null when the process cannot be started.
std::unique_ptr<ChildProcess> startProgram(const std::vector<std::string>& argv)
{
    auto child = std::make_unique<ChildProcess>(argv.front(), std::vector<std::string>(argv.begin() + 1, argv.end()));
    if (!child->start())
        return nullptr;
    return child;
}

bool allExited(const std::vector<std::unique_ptr<ChildProcess>>& children)
{
    return std::none_of(children.begin(), children.end(), [](const auto& child) { return child->isRunning(); });
}

// Polls until done() holds or the time is up; true when it held.
template <class Condition> bool waitUntil(Condition done, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    auto interval = 5ms;
    for (;;) {
        // The condition is tested before the clock, so even a zero timeout checks it once, and it
        // is tested again after the last sleep.
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(interval);
        // The pauses grow from 5 to 10, 20, 40 and then 50 ms, which notices quick exits early
        // without polling a slow start too often.
        interval = std::min(interval * 2, std::chrono::milliseconds(50));
    }
}

void activate(const std::string& bundleIdentifier)
{
    auto event = AppleEvent::create(ae::kMiscStandardsClass, ae::kAEActivate,
                                    AppleEventDescriptor::fromText(bundleIdentifier, ae::typeApplicationBundleID));
    if (!event)
        return;
    AppleEventTransport::SendOptions options;
    options.timeout = kActivationTimeoutTicks;
    // Nothing is done with the outcome; a failed activation does not make openFiles() fail.
    AppleEventTransport::send(*event, options);
}

} // namespace

std::chrono::milliseconds Workspace::launchTimeout() { return std::chrono::milliseconds(g_launchTimeout.load()); }

void Workspace::setLaunchTimeout(std::chrono::milliseconds timeout) { g_launchTimeout = timeout.count(); }

bool Workspace::isApplicationRunning(const std::string& bundleIdentifier)
{
    // An application counts as running while its bundle identifier has an owner on the session
    // bus. An empty identifier is answered without asking the bus.
    return !bundleIdentifier.empty() && SessionBusNames().hasOwner(bundleIdentifier);
}

std::optional<std::string> Workspace::absolutePathForAppBundleWithIdentifier(const std::string& bundleIdentifier)
{
    auto entry = DesktopEntry::find(bundleIdentifier);
    if (!entry)
        return std::nullopt;
    // An entry without this key describes an application that has no bundle, so there is no path
    // to give.
    auto path = entry->value("X-Bundle-Path");
    if (!path || path->empty())
        return std::nullopt;
    return path;
}

bool Workspace::openFiles(const std::vector<std::string>& paths, const std::string& bundleIdentifier,
                          std::uint32_t options)
{
    auto entry = DesktopEntry::find(bundleIdentifier);
    if (!entry)
        return false;
    std::vector<std::string> files;
    for (const std::string& path : paths)
        files.push_back(absolutePath(path));
    auto commandLines = entry->commandLines(files);
    if (!commandLines)
        return false;

    const bool bundled = entry->value("X-Bundle-Path").has_value();
    SessionBusNames names;
    // Asked before anything is started, since afterwards an owner could be either the old instance
    // or the new one.
    const bool wasRunning = bundled && names.hasOwner(bundleIdentifier);

    std::vector<std::unique_ptr<ChildProcess>> children;
    // A command line that fails to start is skipped; the call fails only when none of them starts.
    for (const auto& argv : *commandLines)
        if (auto child = startProgram(argv))
            children.push_back(std::move(child));
    if (children.empty())
        return false;
    // Without a bundle path the application is not expected to take its identifier as a bus name,
    // so there is nothing to wait for.
    if (!bundled)
        return true;

    // A process that hands the files to a running instance exits; a new instance stays and
    // registers. Either way the application can take events afterwards.
    waitUntil([&] { return allExited(children) || (!wasRunning && names.hasOwner(bundleIdentifier)); },
              launchTimeout());
    // The name is checked again because the wait may also have ended by timeout or by the
    // processes exiting. The result is true in each case, as something was started.
    if (!(options & LaunchWithoutActivation) && names.hasOwner(bundleIdentifier))
        activate(bundleIdentifier);
    return true;
}

bool Workspace::openFile(const std::string& path) { return openURL(absolutePath(path)); }

bool Workspace::openURL(const std::string& url)
{
    auto opener = pathOfProgram("xdg-open");
    if (!opener)
        return false;
    auto child = startProgram({*opener, url});
    if (!child)
        return false;
    // An opener still running when the time is up counts as success, since it may have become the
    // viewer itself.
    if (!waitUntil([&] { return !child->isRunning(); }, launchTimeout()))
        return true;
    // Both tests are needed to tell a normal exit with status 0 from an end by signal.
    return child->waitUntilExit() == 0 && !child->terminatedBySignal();
}

bool Workspace::selectFile(const std::string& path)
{
    const std::string file = absolutePath(path);
    try {
        auto connection = sdbus::createSessionBusConnection();
        auto fileManager =
            sdbus::createProxy(*connection, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1");
        // The call blocks until the file manager answers or the launch timeout passes; a timeout
        // arrives as an sdbus::Error too.
        fileManager->callMethod("ShowItems")
            .onInterface("org.freedesktop.FileManager1")
            .withTimeout(launchTimeout())
            .withArguments(std::vector<std::string>{fileURLForPath(file)}, std::string());
        return true;
    } catch (const sdbus::Error&) {
        // Without a bus or a file manager that answers, the enclosing folder is opened instead,
        // with the file not selected.
        return openFile(fs::path(file).parent_path().string());
    }
}

} // namespace platform
