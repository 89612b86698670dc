#pragma once

#include <chrono>

namespace reelkeep {

// The present, as a seam: retention measures ages against it, and tests fix it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::chrono::system_clock::time_point now() const = 0;
};

class SystemClock final : public Clock {
public:
    std::chrono::system_clock::time_point now() const override { return std::chrono::system_clock::now(); }
};

} // namespace reelkeep
