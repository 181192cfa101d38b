// The time of day, behind a seam so that reports can be dated in tests.
#pragma once

#include <cstdint>

namespace quillfen {

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t nowSeconds() = 0; // since the epoch
    // A clock that only moves forward, for waits and quiet moments; the system's own unless
    // a test needs another.
    virtual std::int64_t monotonicMilliseconds();
};

Clock& systemClock();

} // namespace quillfen
