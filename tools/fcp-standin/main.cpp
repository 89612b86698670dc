// The stand-in Final Cut Pro: opens XMEML project files and answers the editor's Apple events on
// the session bus, so that the bridge can be exercised and demonstrated without the real editor.

#include "CommandLine.h"
#include "StandInClient.h"
#include "StandInCodes.h"
#include "StandInInstaller.h"
#include "StandInService.h"

#include "platform/events/AppleEventReceiver.h"
#include "platform/events/SessionBusNames.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace standin;

// The commands listed here are matched by hand in main, so a change to one needs the same change
// in the other.
constexpr cli::ToolText kTool{
    "fcp-standin",
    "usage: fcp-standin install [--version V]\n"
    "       fcp-standin serve [FILE...]\n"
    "       fcp-standin open|close|save FILE...\n"
    "       fcp-standin edit FILE NEW-CONTENT-FILE\n"
    "       fcp-standin list\n"
    "       fcp-standin quit\n",
    "\n"
    "A stand-in for Final Cut Pro: it opens XMEML project files and answers Reelkeep's requests on\n"
    "the session bus under the name com.apple.FinalCutPro.\n"
    "\n"
    "Commands:\n"
    "  install [--version V]   lay out ~/Applications/Final Cut Pro.app (version V, default 7.0.3)\n"
    "                          and its desktop entry, so that Reelkeep finds the editor\n"
    "  serve [FILE...]         run the stand-in in the foreground with these projects open\n"
    "  open FILE...            open projects, starting the stand-in when none runs\n"
    "  close FILE...           close projects, keeping their changes\n"
    "  save FILE...            save projects\n"
    "  edit FILE NEW-CONTENT-FILE\n"
    "                          put the content of NEW-CONTENT-FILE into the open project FILE as\n"
    "                          the editor's own unsaved edits\n"
    "  list                    print the full path of every open project\n"
    "  quit                    stop the running stand-in\n"
    "  --help                  show this help and exit\n"
    "  --version               show the version and exit\n"
    "\n"
    "Exit status:\n"
    "  0  done\n"
    "  1  the stand-in could not be reached or refused; the reason is on standard error\n"
    "  2  the command line was wrong\n"};

int usage(std::string_view problem) { return cli::usageError(kTool, problem, std::cerr); }

int serve(const std::vector<std::string>& files)
{
    if (platform::SessionBusNames().hasOwner(kBundleIdentifier))
        return files.empty() || StandInClient::handOff(files) ? 0 : 1;

    StandInService service;
    for (const std::string& file : files) {
        if (platform::Outcome opened = service.openProject(file); !opened)
            std::fprintf(stderr, "fcp-standin: %s: %s\n", file.c_str(), opened.failure().text().c_str());
    }
    platform::AppleEventReceiver* receiver = nullptr;
    auto claimed = platform::AppleEventReceiver::claim(
        kBundleIdentifier, [&](const platform::AppleEvent& event, platform::AppleEvent& reply) {
            service.handle(event, reply);
            if (service.quitRequested())
                receiver->stop();
        });
    if (!claimed) {
        // Another instance came up meanwhile: it gets the files.
        if (platform::SessionBusNames().hasOwner(kBundleIdentifier))
            return files.empty() || StandInClient::handOff(files) ? 0 : 1;
        std::fprintf(stderr, "fcp-standin: cannot serve: %s\n", claimed.failure().text().c_str());
        return 1;
    }
    receiver = claimed->get();
    return receiver->run() ? 0 : 1;
}

int install(const std::vector<std::string>& arguments)
{
    std::string version = kDefaultVersion;
    if (arguments.size() == 2 && arguments[0] == "--version")
        version = arguments[1];
    else if (!arguments.empty())
        return usage("install takes only --version V");
    const platform::Result<std::string> bundle = StandInInstaller::install(version);
    if (!bundle) {
        std::fprintf(stderr, "fcp-standin: cannot install: %s\n", bundle.failure().text().c_str());
        return 1;
    }
    std::printf("%s\n", bundle->c_str());
    return 0;
}

int nextReply(const std::vector<std::string>& arguments)
{
    // The two comparisons must agree: slow needs a second argument and other modes must not have
    // one. So "slow 3" and "empty" pass, while "slow" and "empty 3" are refused. Whether the mode
    // exists is decided by the running service.
    if (arguments.empty() || arguments.size() > 2 || (arguments[0] == "slow") != (arguments.size() == 2))
        return usage("next-reply takes a mode, and seconds after slow");
    // atoi gives 0 for text that is not a number, so "slow x" asks for no wait.
    const int seconds = arguments.size() == 2 ? std::atoi(arguments[1].c_str()) : 0;
    return StandInClient::shapeNextReply(arguments[0], seconds);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    // Started as the bundle's executable (through the desktop entry), the arguments are files.
    const char* invokedAs = std::strrchr(argv[0], '/');
    // The installed link bears the bundle's name, so the last part of argv[0] tells the two ways
    // of starting apart. This has to come before commands are read, or a file name would be taken
    // for a command.
    if (std::strcmp(invokedAs ? invokedAs + 1 : argv[0], kBundleName) == 0)
        return serve(arguments);

    if (arguments.empty())
        return usage("a command is needed");
    const std::string command = arguments.front();
    arguments.erase(arguments.begin());
    // Help and version count only when they stand alone; with further arguments they end as an
    // unknown command. After install, --version means the bundle's version instead, and is read
    // there.
    if (cli::isHelpRequest(command) && arguments.empty())
        return cli::showHelp(kTool, std::cout);
    if (cli::isVersionRequest(command) && arguments.empty())
        return cli::showVersion(kTool, std::cout);
    if (command == "install")
        return install(arguments);
    // Every other command speaks to the stand-in over the session bus.
    const auto needsBus = [](int (*run)(const std::vector<std::string>&), const std::vector<std::string>& files) {
        // Commands come in as plain function pointers, which is why the lambdas passed below
        // capture nothing.
        return StandInClient::hasSessionBus() ? run(files) : cli::kExitFailure;
    };
    if (command == "serve")
        return needsBus(serve, arguments);
    // Argument counts are checked before the bus is needed, so a wrong command line is reported as
    // such even without a session bus.
    if ((command == "list" || command == "quit") && !arguments.empty())
        return usage(command + " takes no arguments");
    if (command == "list")
        return needsBus([](const std::vector<std::string>&) { return StandInClient::list(); }, arguments);
    if (command == "quit")
        return needsBus([](const std::vector<std::string>&) { return StandInClient::quit(); }, arguments);
    // A test hook that shapes the running stand-in's next reply; not for users, so not in the usage.
    if (command == "next-reply")
        return needsBus(nextReply, arguments);
    if (command == "edit") {
        // The lambda below indexes both elements without a check, so exactly two have to be there.
        if (arguments.size() != 2)
            return usage("edit takes FILE and NEW-CONTENT-FILE");
        return needsBus([](const std::vector<std::string>& files) { return StandInClient::edit(files[0], files[1]); },
                        arguments);
    }
    if (command == "open" || command == "close" || command == "save") {
        if (arguments.empty())
            return usage(command + " needs at least one FILE");
        // The condition picks one of three functions of the same signature, and anything but open
        // and close here can only be save.
        return needsBus(command == "open"    ? StandInClient::open
                        : command == "close" ? StandInClient::close
                                             : StandInClient::save,
                        arguments);
    }
    return usage("unknown command '" + command + "'");
}
