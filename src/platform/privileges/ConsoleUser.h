#pragma once

#include <optional>
#include <string>

namespace platform {

// The user logged in at the machine's console (a local text or graphical seat), from the utmp
// records; none when nobody is.
std::optional<std::string> consoleUserName();

// Tests fix the answer; std::nullopt means "nobody", clearing goes back to utmp.
void setConsoleUserForTesting(std::optional<std::string> name);
void clearConsoleUserForTesting();

} // namespace platform
