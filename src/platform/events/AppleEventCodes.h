#pragma once

#include "platform/codes/FourCharCode.h"

#include <cstdint>

namespace platform::ae {

// Descriptor types.
inline constexpr FourCharCode typeNull = fourCharCode("null");
inline constexpr FourCharCode typeList = fourCharCode("list");
inline constexpr FourCharCode typeRecord = fourCharCode("reco");
inline constexpr FourCharCode typeUTF8Text = fourCharCode("utf8");
inline constexpr FourCharCode typeBoolean = fourCharCode("bool");
inline constexpr FourCharCode typeSInt32 = fourCharCode("long");
inline constexpr FourCharCode typeType = fourCharCode("type");
inline constexpr FourCharCode typeFileReference = fourCharCode("fsrf");
inline constexpr FourCharCode typeFileURL = fourCharCode("furl");
// Addresses: an application by its signature or by its bundle identifier.
inline constexpr FourCharCode typeApplicationSignature = fourCharCode("sign");
inline constexpr FourCharCode typeApplicationBundleID = fourCharCode("bund");

// Parameters every event may carry.
inline constexpr FourCharCode keyDirectObject = fourCharCode("----");
inline constexpr FourCharCode keyErrorNumber = fourCharCode("errn");
inline constexpr FourCharCode keyErrorString = fourCharCode("errs");

// The standard events applications answer.
inline constexpr FourCharCode kCoreEventClass = fourCharCode("aevt");
inline constexpr FourCharCode kAEOpenDocuments = fourCharCode("odoc");
inline constexpr FourCharCode kAEQuitApplication = fourCharCode("quit");
inline constexpr FourCharCode kAEAnswer = fourCharCode("ansr");
inline constexpr FourCharCode kMiscStandardsClass = fourCharCode("misc");
inline constexpr FourCharCode kAEActivate = fourCharCode("actv");

// Sending.
inline constexpr std::int32_t kAEWaitReply = 3;
inline constexpr std::int32_t kAEHighPriority = 1;
// The layer's default time-out; positive time-outs are in ticks of 1/60 s.
inline constexpr std::int32_t kAEDefaultTimeout = -1;

} // namespace platform::ae
