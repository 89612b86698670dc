#pragma once

#include "platform/events/AppleEvent.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace reelkeep {

// One event to Final Cut Pro, built and sent step by step; each step that fails says so on the
// console in the bridge's words and the caller stops.
class FinalCutProEvent {
public:
    // The target ('sign', 'KeyG') and the event; none after "Error creating app description" or
    // "Error creating AppleEvent".
    static std::optional<FinalCutProEvent> create(platform::FourCharCode eventID);
    // The address of Final Cut Pro: its signature as a 'sign' descriptor.
    static platform::OSResult<platform::AppleEventDescriptor> target();

    // Adds a parameter; false after logging failureMessage.
    bool add(platform::FourCharCode keyword, platform::FourCharCode type, std::span<const std::uint8_t> data,
             const char* failureMessage);
    bool addText(platform::FourCharCode keyword, platform::FourCharCode type, std::string_view text,
                 const char* failureMessage);
    // Sends with send mode 3, priority 1 and the default time-out, and waits; none after
    // "Error sending AppleEvent".
    std::optional<platform::AppleEvent> send() const;

private:
    explicit FinalCutProEvent(platform::AppleEvent event) : m_event(std::move(event)) {}

    platform::AppleEvent m_event;
};

} // namespace reelkeep
