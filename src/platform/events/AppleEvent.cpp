/*
 * Builds events for sending, replies and events from received bytes, and gives access to their
 * parameters. The three factories are the way in, and each makes sure that the parameters are a
 * record, which setParam and param rely on. Checking and flattening of values is left to
 * AppleEventDescriptor.
 */
#include "platform/events/AppleEvent.h"

#include "platform/events/AppleEventCodes.h"

namespace platform {

using namespace ae;

OSResult<AppleEvent> AppleEvent::create(FourCharCode eventClass, FourCharCode eventID, AppleEventDescriptor target)
{
    const bool bySignature = target.type() == typeApplicationSignature && target.data().size() == 4;
    const bool byBundle = target.type() == typeApplicationBundleID && !target.data().empty();
    if (!bySignature && !byBundle)
        return OSFailure{status::errAEUnknownAddressType};
    return AppleEvent(eventClass, eventID, std::move(target), AppleEventDescriptor::record());
}

AppleEvent AppleEvent::reply()
{
    return AppleEvent(kCoreEventClass, kAEAnswer, AppleEventDescriptor(), AppleEventDescriptor::record());
}

// Bytes that parse are not enough: a lone number is a valid descriptor but has no keywords, so it
// is refused too. The target stays a default descriptor.
OSResult<AppleEvent> AppleEvent::received(FourCharCode eventClass, FourCharCode eventID,
                                          std::span<const std::uint8_t> flattenedParameters)
{
    auto parameters = AppleEventDescriptor::unflatten(flattenedParameters);
    if (!parameters)
        return OSFailure{parameters.status()};
    if (!parameters->isRecord())
        return OSFailure{status::errAECorruptData};
    return AppleEvent(eventClass, eventID, AppleEventDescriptor(), std::move(parameters).value());
}

// The value is checked before anything is stored, so a failure leaves the parameters as they were.
OSStatus AppleEvent::putParam(FourCharCode keyword, FourCharCode type, std::span<const std::uint8_t> data)
{
    auto value = AppleEventDescriptor::create(type, data);
    if (!value)
        return value.status();
    setParam(keyword, std::move(value).value());
    return status::noErr;
}

void AppleEvent::setParam(FourCharCode keyword, AppleEventDescriptor value)
{
    // setField refuses only when called on something other than a record, so its result needs no
    // check here.
    m_parameters.setField(keyword, std::move(value));
}

const AppleEventDescriptor* AppleEvent::param(FourCharCode keyword) const { return m_parameters.field(keyword); }

const AppleEventDescriptor* AppleEvent::param(FourCharCode keyword, FourCharCode type) const
{
    return m_parameters.field(keyword, type);
}

// An 'errn' of a type other than typeSInt32 counts as missing and also yields noErr.
OSStatus AppleEvent::errorNumber() const
{
    const AppleEventDescriptor* number = param(keyErrorNumber, typeSInt32);
    return number && number->int32Value() ? *number->int32Value() : status::noErr;
}

} // namespace platform
