#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The pipe between the program and its privileged helper. A request is one command (the tool's
// path, then its arguments); the answer is the tool's exit status once it has ended, or a system
// error number negated: -EPERM for a command that is not one of the program's own. The helper
// first sends kHelperReady, so that the program knows the right was granted and the helper runs.
namespace PrivilegedChannel {

inline constexpr std::int32_t kHelperReady = 0x52454459; // "REDY"
// Requests larger than these are damaged and end the conversation.
inline constexpr std::size_t kMaxStrings = 16;
inline constexpr std::size_t kMaxStringBytes = 64 * 1024;

// Whether the command fits in one request.
bool fitsRequest(const std::vector<std::string>& command);
bool writeRequest(int fd, const std::vector<std::string>& command);
// None at the end of the pipe or for a damaged request.
std::optional<std::vector<std::string>> readRequest(int fd);

bool writeStatus(int fd, std::int32_t status);
std::optional<std::int32_t> readStatus(int fd);

} // namespace PrivilegedChannel
} // namespace platform
