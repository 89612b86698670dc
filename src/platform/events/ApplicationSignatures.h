#pragma once

#include "platform/codes/FourCharCode.h"

#include <optional>
#include <string>

namespace platform {

// The bundle identifier of the application that an application signature ('KeyG') stands for;
// none for a signature this desktop does not know.
std::optional<std::string> bundleIdentifierForSignature(FourCharCode signature);

} // namespace platform
