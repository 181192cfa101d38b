// The time of day, behind a seam so that reports can be dated in tests.
#pragma once

#include <cstdint>

namespace quillfen {

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t nowSeconds() = 0; // since the epoch
};

Clock& systemClock();

} // namespace quillfen
