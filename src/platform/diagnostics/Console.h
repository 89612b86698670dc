#pragma once

#include <string_view>

namespace platform {

// The system console: one line on standard error and the same text in syslog (the journal).
void consoleLog(std::string_view message);

} // namespace platform
