#pragma once

namespace platform {

// Result codes of the Apple-event and file layers: 0 for success, a negative number for the failure.
using OSStatus = int;

namespace status {
inline constexpr OSStatus noErr = 0;
inline constexpr OSStatus ioErr = -36;
inline constexpr OSStatus fnfErr = -43;
inline constexpr OSStatus paramErr = -50;
inline constexpr OSStatus memFullErr = -108;
inline constexpr OSStatus procNotFound = -600;
inline constexpr OSStatus connectionInvalid = -609;
inline constexpr OSStatus errAECorruptData = -1702;
inline constexpr OSStatus errAEEventNotHandled = -1708;
inline constexpr OSStatus errAETimeout = -1712;
inline constexpr OSStatus errAEUnknownAddressType = -1716;
inline constexpr OSStatus errAENoSuchObject = -1728;
inline constexpr OSStatus afpAccessDenied = -5000;
inline constexpr OSStatus errAEEventFailed = -10000;
} // namespace status

} // namespace platform
