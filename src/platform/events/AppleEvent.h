#pragma once

#include "platform/events/AppleEventDescriptor.h"
#include "platform/codes/FourCharCode.h"
#include "platform/codes/OSResult.h"

#include <cstdint>
#include <span>

namespace platform {

// An Apple event: its class and ID, the address of the application it goes to, and its parameters
// (keyword → descriptor). A reply is an event of its own ('aevt', 'ansr') without an address.
class AppleEvent {
public:
    // errAEUnknownAddressType unless target addresses an application: a 'sign' of four bytes or
    // a non-empty 'bund'.
    static OSResult<AppleEvent> create(FourCharCode eventClass, FourCharCode eventID, AppleEventDescriptor target);
    static AppleEvent reply();
    // An event as it arrives, parameters from their flattened record; errAECorruptData otherwise.
    static OSResult<AppleEvent> received(FourCharCode eventClass, FourCharCode eventID,
                                         std::span<const std::uint8_t> flattenedParameters);

    FourCharCode eventClass() const { return m_eventClass; }
    FourCharCode eventID() const { return m_eventID; }
    const AppleEventDescriptor& target() const { return m_target; }

    // Adds a parameter from its type and data, with the checks of AppleEventDescriptor::create;
    // the result code of those checks, noErr when added.
    OSStatus putParam(FourCharCode keyword, FourCharCode type, std::span<const std::uint8_t> data);
    void setParam(FourCharCode keyword, AppleEventDescriptor value);
    // Null when missing, or for the second form, when of another type.
    const AppleEventDescriptor* param(FourCharCode keyword) const;
    const AppleEventDescriptor* param(FourCharCode keyword, FourCharCode type) const;
    // The parameters as one record.
    const AppleEventDescriptor& parameters() const { return m_parameters; }

    // A reply's 'errn', noErr when it has none.
    OSStatus errorNumber() const;

private:
    AppleEvent(FourCharCode eventClass, FourCharCode eventID, AppleEventDescriptor target,
               AppleEventDescriptor parameters)
        : m_eventClass(eventClass), m_eventID(eventID), m_target(std::move(target)), m_parameters(std::move(parameters))
    {
    }

    FourCharCode m_eventClass;
    FourCharCode m_eventID;
    AppleEventDescriptor m_target;
    AppleEventDescriptor m_parameters;
};

} // namespace platform
