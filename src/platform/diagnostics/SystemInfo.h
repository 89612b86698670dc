#pragma once

#include <cstdint>
#include <string>

namespace platform {

// What the log header says about the machine.
std::string operatingSystemVersion();
int processorCount();
std::uint64_t physicalMemoryBytes();

} // namespace platform
