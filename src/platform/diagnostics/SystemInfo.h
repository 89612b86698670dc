#pragma once

#include <cstdint>
#include <string>

namespace platform {

// What the log header says about the machine.
std::string operatingSystemVersion();
// The kernel's name, as uname gives it ("Linux").
std::string operatingSystemName();
// The width of the program's addresses: 64 on a 64-bit build.
int addressBits();
int processorCount();
std::uint64_t physicalMemoryBytes();

} // namespace platform
