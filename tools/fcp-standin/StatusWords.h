#pragma once

#include "platform/codes/OSStatus.h"

#include <string>

namespace standin {

// A result code in words with the number after it, "file not found (error -43)", so that a terminal
// user need not look the number up.
std::string statusInWords(platform::OSStatus status);

} // namespace standin
