/*
 * Gives callers the system's time in whole seconds through one shared Clock, built on first use.
 */
#include "platform/clock.h"

#include <ctime>

namespace quillfen {

namespace {

class SystemClock final : public Clock {
public:
    std::int64_t nowSeconds() override { return static_cast<std::int64_t>(std::time(nullptr)); }
};

} // namespace

Clock& systemClock() {
    static SystemClock clock;
    return clock;
}

} // namespace quillfen
