#pragma once

// The I/O priority values of ioprio_set(2) and ioprio_get(2). They are stable kernel ABI; the
// kernel's own header is not used because some of its versions are not valid C++.
namespace launchd::ioprio {

inline constexpr int whoProcess = 1;
inline constexpr int classIdle = 3;
inline constexpr int classShift = 13;
inline constexpr int classMask = 0x07;

constexpr int value(int ioClass, int data) { return (ioClass << classShift) | data; }
constexpr int classOf(long priority) { return static_cast<int>(priority >> classShift) & classMask; }

} // namespace launchd::ioprio
