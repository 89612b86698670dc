#include "platform/events/AppleEventTransport.h"

#include "platform/events/AppleEventWire.h"
#include "platform/events/ApplicationSignatures.h"

#include <sdbus-c++/sdbus-c++.h>

#include <atomic>
#include <string_view>

namespace platform {
namespace {

using namespace ae;

std::atomic<std::chrono::milliseconds::rep> g_defaultTimeout{
    std::chrono::milliseconds(std::chrono::seconds(60)).count()};

OSStatus statusForBusError(const std::string& name)
{
    static constexpr std::string_view kPrefix = "org.freedesktop.DBus.Error.";
    const std::string_view kind = std::string_view(name).starts_with(kPrefix)
                                      ? std::string_view(name).substr(kPrefix.size())
                                      : std::string_view();
    if (kind == "ServiceUnknown" || kind == "NameHasNoOwner")
        return status::procNotFound;
    if (kind == "NoReply" || kind == "Timeout" || kind == "TimedOut")
        return status::errAETimeout;
    if (kind == "UnknownMethod" || kind == "UnknownObject" || kind == "UnknownInterface")
        return status::errAEEventNotHandled;
    return status::connectionInvalid;
}

std::optional<std::chrono::microseconds> timeoutFor(std::int32_t timeout)
{
    if (timeout == kAEDefaultTimeout)
        return AppleEventTransport::defaultTimeout();
    if (timeout <= 0)
        return std::nullopt;
    // Ticks of 1/60 s.
    return std::chrono::microseconds(static_cast<std::int64_t>(timeout) * 1'000'000 / 60);
}

} // namespace

std::chrono::milliseconds AppleEventTransport::defaultTimeout()
{
    return std::chrono::milliseconds(g_defaultTimeout.load());
}

void AppleEventTransport::setDefaultTimeout(std::chrono::milliseconds timeout) { g_defaultTimeout = timeout.count(); }

std::optional<std::string> AppleEventTransport::busNameForTarget(const AppleEventDescriptor& target)
{
    if (target.type() == typeApplicationBundleID && !target.data().empty())
        return target.stringValue();
    if (target.type() == typeApplicationSignature)
        if (auto signature = target.fourCharCodeValue())
            return bundleIdentifierForSignature(*signature);
    return std::nullopt;
}

OSResult<AppleEvent> AppleEventTransport::send(const AppleEvent& event) { return send(event, SendOptions()); }

OSResult<AppleEvent> AppleEventTransport::send(const AppleEvent& event, const SendOptions& options)
{
    auto busName = busNameForTarget(event.target());
    if (!busName)
        return OSFailure{status::errAEUnknownAddressType};
    const auto timeout = timeoutFor(options.timeout);
    if ((options.sendMode & 3) != kAEWaitReply || !timeout)
        return OSFailure{status::paramErr};

    sdbus::UnixFd parameters(AppleEventWire::sealedFileWithBytes(event.parameters().flatten()), sdbus::adopt_fd);
    if (parameters.get() < 0)
        return OSFailure{status::memFullErr};

    sdbus::UnixFd replyFile;
    try {
        auto connection = sdbus::createSessionBusConnection();
        auto proxy = sdbus::createProxy(*connection, *busName, AppleEventWire::kObjectPath);
        auto call = proxy->createMethodCall(AppleEventWire::kInterface, AppleEventWire::kMethod);
        call << event.eventClass() << event.eventID() << options.sendMode << options.priority << options.timeout
             << parameters;
        auto reply = proxy->callMethod(call, static_cast<std::uint64_t>(timeout->count()));
        reply >> replyFile;
    } catch (const sdbus::Error& error) {
        return OSFailure{statusForBusError(error.getName())};
    }

    auto bytes = AppleEventWire::bytesOfSealedFile(replyFile.get());
    if (!bytes)
        return OSFailure{bytes.status()};
    return AppleEvent::received(kCoreEventClass, kAEAnswer, *bytes);
}

} // namespace platform
