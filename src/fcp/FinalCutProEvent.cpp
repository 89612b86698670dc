#include "fcp/FinalCutProEvent.h"

#include "fcp/FinalCutProCodes.h"

#include "platform/events/AppleEventCodes.h"
#include "platform/events/AppleEventTransport.h"
#include "platform/diagnostics/Console.h"

#include <array>
#include <cstring>

namespace reelkeep {

using platform::AppleEvent;
using platform::AppleEventDescriptor;
namespace ae = platform::ae;

platform::OSResult<AppleEventDescriptor> FinalCutProEvent::target()
{
    // The signature is stored as its 32-bit value in the host's byte order.
    std::array<std::uint8_t, sizeof fcp::kSignature> signature{};
    std::memcpy(signature.data(), &fcp::kSignature, signature.size());
    return AppleEventDescriptor::create(ae::typeApplicationSignature, signature);
}

std::optional<FinalCutProEvent> FinalCutProEvent::create(platform::FourCharCode eventID)
{
    auto target = FinalCutProEvent::target();
    if (!target) {
        platform::consoleLog("Error creating app description");
        return std::nullopt;
    }
    // The target is moved into the event, so it must not be used after this call.
    auto event = AppleEvent::create(fcp::kEventClass, eventID, std::move(target).value());
    if (!event) {
        platform::consoleLog("Error creating AppleEvent");
        return std::nullopt;
    }
    return FinalCutProEvent(std::move(event).value());
}

bool FinalCutProEvent::add(platform::FourCharCode keyword, platform::FourCharCode type,
                           std::span<const std::uint8_t> data, const char* failureMessage)
{
    if (m_event.putParam(keyword, type, data) == platform::status::noErr)
        return true;
    platform::consoleLog(failureMessage);
    return false;
}

bool FinalCutProEvent::addText(platform::FourCharCode keyword, platform::FourCharCode type, std::string_view text,
                               const char* failureMessage)
{
    // The bytes go in as they are, with the length taken from the view: no terminating zero is
    // added or needed.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    return add(keyword, type, std::span(bytes, text.size()), failureMessage);
}

std::optional<AppleEvent> FinalCutProEvent::send() const
{
    platform::AppleEventTransport::SendOptions options;
    // Without waiting there would be no reply to return.
    options.sendMode = ae::kAEWaitReply;
    options.priority = ae::kAEHighPriority;
    options.timeout = ae::kAEDefaultTimeout;
    auto reply = platform::AppleEventTransport::send(m_event, options);
    // Only the transport's result is tested here; what the reply contains is passed on unread.
    if (!reply) {
        platform::consoleLog("Error sending AppleEvent");
        return std::nullopt;
    }
    return std::move(reply).value();
}

} // namespace reelkeep
