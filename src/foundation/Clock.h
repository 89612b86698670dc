#pragma once

#include <chrono>

namespace reelkeep {

// The present, as a seam: whatever decides by the time (retention, the processing pass, names in
// the Trash) reads it from here, and tests fix it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::chrono::system_clock::time_point now() const = 0;
};

class SystemClock final : public Clock {
public:
    std::chrono::system_clock::time_point now() const override { return std::chrono::system_clock::now(); }
};

// The one system clock, for the process-wide objects that read the time unless told otherwise.
inline const Clock& systemClock()
{
    static const SystemClock clock;
    return clock;
}

} // namespace reelkeep
