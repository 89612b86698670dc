#pragma once

#include "platform/events/AppleEventDescriptor.h"
#include "platform/codes/OSResult.h"

#include <cstdint>
#include <span>

namespace platform::AppleEventWire {

// How an Apple event travels on the session bus: one method call to the application's bus name,
// Deliver(u class, u id, i sendMode, i priority, i timeout, h parameters) → (h reply). Both the
// parameters and the reply are flattened records in a sealed memory file, so that exports of any
// size pass (a message's own byte arrays stop at 64 MiB).
inline constexpr const char* kObjectPath = "/com/apple/AppleEvent";
inline constexpr const char* kInterface = "com.apple.AppleEvent";
inline constexpr const char* kMethod = "Deliver";

// A sealed, read-only memory file holding the bytes; -1 with errno set on failure.
int sealedFileWithBytes(std::span<const std::uint8_t> bytes);
// The bytes of a memory file received from a peer; errAECorruptData when it is not a regular,
// sealed file of a sane size.
OSResult<AppleEventDescriptor::Bytes> bytesOfSealedFile(int fd);

} // namespace platform::AppleEventWire
