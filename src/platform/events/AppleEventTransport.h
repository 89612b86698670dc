#pragma once

#include "platform/events/AppleEvent.h"
#include "platform/events/AppleEventCodes.h"
#include "platform/codes/OSResult.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Sends Apple events over the session bus to the application the event's address names: one
// method call to the bus name that is the application's bundle identifier. Any thread may send;
// each send uses a connection of its own.
class AppleEventTransport {
public:
    struct SendOptions {
        // Only waiting for the reply is supported.
        std::int32_t sendMode = ae::kAEWaitReply;
        std::int32_t priority = ae::kAEHighPriority;
        // ae::kAEDefaultTimeout for the layer's default, else ticks of 1/60 s.
        std::int32_t timeout = ae::kAEDefaultTimeout;
    };

    // The reply once the application has answered. A failure when the address names no known
    // application (errAEUnknownAddressType), nobody owns the name (procNotFound), the application
    // does not take Apple events (errAEEventNotHandled), the time-out passes (errAETimeout), the
    // reply is garbled (errAECorruptData) or the bus fails (connectionInvalid). An error the
    // application itself reports is the reply's errorNumber, not a failure of the send.
    static OSResult<AppleEvent> send(const AppleEvent& event, const SendOptions& options);
    static OSResult<AppleEvent> send(const AppleEvent& event);

    // The bus name an address stands for; none when it names no known application.
    static std::optional<std::string> busNameForTarget(const AppleEventDescriptor& target);

    // The time-out that ae::kAEDefaultTimeout means: 60 seconds unless changed (tests shorten it).
    static std::chrono::milliseconds defaultTimeout();
    static void setDefaultTimeout(std::chrono::milliseconds timeout);
};

} // namespace platform
