// The stand-in Final Cut Pro: opens XMEML project files and answers the editor's Apple events on
// the session bus, so that the bridge can be exercised and demonstrated without the real editor.

#include "StandInClient.h"
#include "StandInCodes.h"
#include "StandInInstaller.h"
#include "StandInService.h"

#include "platform/AppleEventReceiver.h"
#include "platform/SessionBusNames.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace standin;

constexpr const char* kUsage =
    "usage: fcp-standin install [--version V]\n"
    "       fcp-standin serve [FILE...]\n"
    "       fcp-standin open|close|save FILE...\n"
    "       fcp-standin edit FILE NEW-CONTENT-FILE\n"
    "       fcp-standin list\n"
    "       fcp-standin quit\n"
    "       fcp-standin next-reply slow SECONDS|empty|zero-terminated|malformed|second-item-not-a-record|normal\n";

int usage()
{
    std::fputs(kUsage, stderr);
    return 2;
}

int serve(const std::vector<std::string>& files)
{
    if (platform::SessionBusNames().hasOwner(kBundleIdentifier))
        return files.empty() || StandInClient::handOff(files) ? 0 : 1;

    StandInService service;
    for (const std::string& file : files) {
        std::string error;
        if (!service.openProject(file, error))
            std::fprintf(stderr, "fcp-standin: %s: %s\n", file.c_str(), error.c_str());
    }
    std::string error;
    std::unique_ptr<platform::AppleEventReceiver> receiver;
    receiver = platform::AppleEventReceiver::claim(
        kBundleIdentifier,
        [&](const platform::AppleEvent& event, platform::AppleEvent& reply) {
            service.handle(event, reply);
            if (service.quitRequested())
                receiver->stop();
        },
        error);
    if (!receiver) {
        // Another instance came up meanwhile: it gets the files.
        if (platform::SessionBusNames().hasOwner(kBundleIdentifier))
            return files.empty() || StandInClient::handOff(files) ? 0 : 1;
        std::fprintf(stderr, "fcp-standin: cannot serve: %s\n", error.c_str());
        return 1;
    }
    return receiver->run() ? 0 : 1;
}

int install(const std::vector<std::string>& arguments)
{
    std::string version = kDefaultVersion;
    if (arguments.size() == 2 && arguments[0] == "--version")
        version = arguments[1];
    else if (!arguments.empty())
        return usage();
    std::string error;
    const std::string bundle = StandInInstaller::install(version, error);
    if (bundle.empty()) {
        std::fprintf(stderr, "fcp-standin: cannot install: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", bundle.c_str());
    return 0;
}

int nextReply(const std::vector<std::string>& arguments)
{
    if (arguments.empty() || arguments.size() > 2 || (arguments[0] == "slow") != (arguments.size() == 2))
        return usage();
    const int seconds = arguments.size() == 2 ? std::atoi(arguments[1].c_str()) : 0;
    return StandInClient::shapeNextReply(arguments[0], seconds);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    // Started as the bundle's executable (through the desktop entry), the arguments are files.
    const char* invokedAs = std::strrchr(argv[0], '/');
    if (std::strcmp(invokedAs ? invokedAs + 1 : argv[0], kBundleName) == 0)
        return serve(arguments);

    if (arguments.empty())
        return usage();
    const std::string command = arguments.front();
    arguments.erase(arguments.begin());
    if (command == "install")
        return install(arguments);
    if (command == "serve")
        return serve(arguments);
    if (command == "list" && arguments.empty())
        return StandInClient::list();
    if (command == "quit" && arguments.empty())
        return StandInClient::quit();
    if (command == "next-reply")
        return nextReply(arguments);
    if (arguments.empty())
        return usage();
    if (command == "edit")
        return arguments.size() == 2 ? StandInClient::edit(arguments[0], arguments[1]) : usage();
    if (command == "open")
        return StandInClient::open(arguments);
    if (command == "close")
        return StandInClient::close(arguments);
    if (command == "save")
        return StandInClient::save(arguments);
    return usage();
}
