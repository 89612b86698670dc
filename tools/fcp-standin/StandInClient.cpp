#include "StandInClient.h"

#include "StandInCodes.h"
#include "StatusWords.h"

#include "platform/events/AppleEventTransport.h"
#include "platform/files/AtomicFile.h"
#include "platform/desktop/Bundle.h"
#include "platform/process/ChildProcess.h"
#include "platform/files/FileReference.h"
#include "platform/events/SessionBusNames.h"

#include <sdbus-c++/sdbus-c++.h>

#include <chrono>
#include <filesystem>
#include <cstdio>
#include <optional>
#include <thread>

namespace standin {
namespace {

using platform::AppleEvent;
using platform::AppleEventDescriptor;
using platform::FileReference;
namespace ae = platform::ae;
namespace status = platform::status;

// The timeout message in startServing spells out the same 10 seconds, so the two have to change
// together.
constexpr auto kStartTimeout = std::chrono::seconds(10);

void complain(const std::string& text) { std::fprintf(stderr, "fcp-standin: %s\n", text.c_str()); }

AppleEvent newEvent(platform::FourCharCode eventClass, platform::FourCharCode eventID)
{
    return *AppleEvent::create(eventClass, eventID,
                               AppleEventDescriptor::fromText(kBundleIdentifier, ae::typeApplicationBundleID));
}

// The reply, or none after saying why there is none or why the stand-in refused.
std::optional<AppleEvent> send(const AppleEvent& event)
{
    auto reply = platform::AppleEventTransport::send(event);
    // No reply at all is a transport failure, told apart from a reply that carries an error
    // number, which is handled below.
    if (!reply) {
        complain(reply.status() == status::procNotFound
                     ? std::string("the stand-in is not running; start it with 'fcp-standin serve'.")
                     : "the stand-in did not answer: " + statusInWords(reply.status()) + ".");
        return std::nullopt;
    }
    // StandInService puts its refusals into the reply as an error number and a text. The text is
    // preferred because it names the cause; the number in words is the fallback when there is no
    // text.
    if (reply->errorNumber() != status::noErr) {
        const AppleEventDescriptor* reason = reply->param(ae::keyErrorString, ae::typeUTF8Text);
        complain(reason ? reason->stringValue() : statusInWords(reply->errorNumber()));
        return std::nullopt;
    }
    return reply.value();
}

std::optional<FileReference> referenceTo(const std::string& file)
{
    auto reference = FileReference::fromPath(file);
    if (!reference) {
        complain(file + ": " + statusInWords(reference.status()) + ".");
        return std::nullopt;
    }
    return *reference;
}

// Sends one event per file and carries on after a failure. With three files of which the second
// has no reference, the first and third are still sent and the result is 1.
int sendForEachProject(const std::vector<std::string>& files, platform::FourCharCode eventID,
                       platform::FourCharCode flagKeyword, const AppleEventDescriptor& flag)
{
    int result = 0;
    for (const std::string& file : files) {
        auto reference = referenceTo(file);
        if (!reference) {
            result = 1;
            continue;
        }
        AppleEvent event = newEvent(kEventClass, eventID);
        event.putParam(keyProjectFile, ae::typeFileReference, reference->bytes());
        event.setParam(flagKeyword, flag);
        if (!send(event))
            result = 1;
    }
    return result;
}

// Runs this same program with "serve" and polls for its bus name every 10 ms. A child that exits
// ends the wait at once instead of using up the whole timeout.
bool startServing(const std::vector<std::string>& files)
{
    std::vector<std::string> arguments{"serve"};
    arguments.insert(arguments.end(), files.begin(), files.end());
    platform::ChildProcess child(platform::Bundle::executablePath(), arguments);
    if (!child.start()) {
        complain("cannot start the stand-in.");
        return false;
    }
    platform::SessionBusNames names;
    // The steady clock keeps the deadline right when the system time is changed during the wait.
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (std::chrono::steady_clock::now() < deadline && child.isRunning()) {
        if (names.hasOwner(kBundleIdentifier))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    complain(child.isRunning() ? "the stand-in did not come up within 10 seconds."
                               : "the stand-in stopped before it came up; 'fcp-standin serve' shows why.");
    return false;
}

} // namespace

bool StandInClient::hasSessionBus()
{
    try {
        // The connection is opened just to see whether it can be, and is dropped at the end of the
        // statement.
        return sdbus::createSessionBusConnection() != nullptr;
    } catch (const sdbus::Error& error) {
        complain("no session bus (" + error.getMessage() +
                 "); run inside a desktop session or under dbus-run-session.");
        return false;
    }
}

bool StandInClient::handOff(const std::vector<std::string>& files)
{
    AppleEventDescriptor list = AppleEventDescriptor::list();
    for (const std::string& file : files) {
        auto reference = referenceTo(file);
        if (!reference)
            return false;
        list.append(*AppleEventDescriptor::create(ae::typeFileReference, reference->bytes()));
    }
    AppleEvent event = newEvent(ae::kCoreEventClass, ae::kAEOpenDocuments);
    event.setParam(ae::keyDirectObject, std::move(list));
    return send(event).has_value();
}

int StandInClient::open(const std::vector<std::string>& files)
{
    for (const std::string& file : files) {
        std::error_code ignored;
        // With an error code the test answers false instead of throwing, so a path that cannot be
        // examined passes here and is left to referenceTo.
        if (std::filesystem::is_directory(file, ignored)) {
            complain(file + ": is a folder, not a project file.");
            return 1;
        }
        if (!referenceTo(file))
            return 1;
    }
    // A stand-in started with the files would only log what it cannot open; handed over, they come
    // back in the reply.
    if (!platform::SessionBusNames().hasOwner(kBundleIdentifier) && !startServing({}))
        return 1;
    return handOff(files) ? 0 : 1;
}

int StandInClient::close(const std::vector<std::string>& files)
{
    // Closing keeps the changes: the stand-in loses nothing it was told.
    return sendForEachProject(files, kCloseProject, keyDiscardChanges, AppleEventDescriptor::fromInt32(0));
}

int StandInClient::save(const std::vector<std::string>& files)
{
    return sendForEachProject(files, kSaveProject, keyOverwrite, AppleEventDescriptor::fromBoolean(true));
}

int StandInClient::edit(const std::string& file, const std::string& contentFile)
{
    std::string xml;
    if (!platform::readWholeFile(contentFile, xml)) {
        complain(contentFile + ": cannot be read.");
        return 1;
    }
    auto reference = referenceTo(file);
    if (!reference)
        return 1;
    AppleEvent event = newEvent(kStandInClass, kEditProject);
    event.putParam(keyProjectFile, ae::typeFileReference, reference->bytes());
    event.setParam(keyXMLData, AppleEventDescriptor::fromText(xml, ae::typeUTF8Text));
    return send(event) ? 0 : 1;
}

int StandInClient::list()
{
    auto reply = send(newEvent(kEventClass, kListProjects));
    if (!reply)
        return 1;
    const AppleEventDescriptor* projects = reply->param(keyOpenProjects, ae::typeList);
    // A reply without a list prints nothing and still counts as success. An entry without a usable
    // file reference is skipped, so one odd item does not hide the projects after it.
    for (std::size_t i = 0; projects && i < projects->count(); ++i) {
        const AppleEventDescriptor* file = projects->item(i)->field(keyProjectReference, ae::typeFileReference);
        auto reference = file ? FileReference::fromBytes(file->data()) : std::nullopt;
        if (auto path = reference ? reference->path() : std::nullopt)
            std::printf("%s\n", path->c_str());
    }
    return 0;
}

int StandInClient::quit() { return send(newEvent(ae::kCoreEventClass, ae::kAEQuitApplication)) ? 0 : 1; }

int StandInClient::shapeNextReply(const std::string& mode, int delaySeconds)
{
    AppleEvent event = newEvent(kStandInClass, kShapeNextReply);
    event.setParam(keyReplyMode, AppleEventDescriptor::fromText(mode, ae::typeUTF8Text));
    event.setParam(keyDelaySeconds, AppleEventDescriptor::fromInt32(delaySeconds));
    return send(event) ? 0 : 1;
}

} // namespace standin
