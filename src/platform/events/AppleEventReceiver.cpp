#include "platform/events/AppleEventReceiver.h"

#include "platform/events/AppleEventCodes.h"
#include "platform/events/AppleEventWire.h"

#include <sdbus-c++/sdbus-c++.h>

namespace platform {
namespace {

using namespace ae;

AppleEvent failureReply(OSStatus status)
{
    AppleEvent reply = AppleEvent::reply();
    reply.setParam(keyErrorNumber, AppleEventDescriptor::fromInt32(status));
    return reply;
}

} // namespace

AppleEventReceiver::AppleEventReceiver(std::unique_ptr<sdbus::IConnection> connection, Handler handler)
    : m_connection(std::move(connection)), m_handler(std::move(handler))
{
}

AppleEventReceiver::~AppleEventReceiver() = default;

Result<std::unique_ptr<AppleEventReceiver>> AppleEventReceiver::claim(const std::string& busName, Handler handler)
{
    try {
        std::unique_ptr<AppleEventReceiver> receiver(
            new AppleEventReceiver(sdbus::createSessionBusConnection(), std::move(handler)));
        AppleEventReceiver* self = receiver.get();
        receiver->m_object = sdbus::createObject(*receiver->m_connection, AppleEventWire::kObjectPath);
        receiver->m_object->registerMethod(
            AppleEventWire::kInterface, AppleEventWire::kMethod, "uuiiih", "h", [self](sdbus::MethodCall call) {
                std::uint32_t eventClass = 0;
                std::uint32_t eventID = 0;
                std::int32_t sendMode = 0;
                std::int32_t priority = 0;
                std::int32_t timeout = 0;
                sdbus::UnixFd parameters;
                call >> eventClass >> eventID >> sendMode >> priority >> timeout >> parameters;

                AppleEvent reply = AppleEvent::reply();
                auto bytes = AppleEventWire::bytesOfSealedFile(parameters.get());
                auto event = bytes ? AppleEvent::received(eventClass, eventID, *bytes) : OSFailure{bytes.status()};
                if (!event) {
                    reply = failureReply(event.status());
                } else {
                    try {
                        self->m_handler(*event, reply);
                    } catch (...) {
                        reply = failureReply(status::errAEEventFailed);
                    }
                }
                sdbus::UnixFd replyFile(AppleEventWire::sealedFileWithBytes(reply.parameters().flatten()),
                                        sdbus::adopt_fd);
                if (replyFile.get() < 0)
                    throw sdbus::createError(errno, "Cannot pass the reply");
                auto answer = call.createReply();
                answer << replyFile;
                answer.send();
            });
        receiver->m_object->finishRegistration();
        // Only now is the name taken, so that no event can arrive before its handler exists.
        receiver->m_connection->requestName(busName);
        return receiver;
    } catch (const sdbus::Error& failure) {
        return Failure{{}, busName, 0, failure.getMessage().empty() ? failure.getName() : failure.getMessage()};
    }
}

bool AppleEventReceiver::run()
{
    try {
        m_connection->enterEventLoop();
        return true;
    } catch (const sdbus::Error&) {
        return false;
    }
}

void AppleEventReceiver::stop() { m_connection->leaveEventLoop(); }

} // namespace platform
