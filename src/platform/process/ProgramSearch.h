#pragma once

#include <optional>
#include <string>

namespace platform {

// The executable a program name stands for: itself when it holds a "/", else the first match in
// $PATH (/usr/local/bin:/usr/bin:/bin when unset); none when there is no executable file.
std::optional<std::string> pathOfProgram(const std::string& program);

} // namespace platform
