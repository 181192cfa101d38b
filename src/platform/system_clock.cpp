/*
 * Supplies wall-clock seconds through a shared clock object, and steady milliseconds for measuring
 * intervals.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>

namespace quillfen {

namespace {

class SystemClock final : public Clock {
public:
    std::int64_t nowSeconds() override { return static_cast<std::int64_t>(std::time(nullptr)); }
};

} // namespace

std::int64_t Clock::monotonicMilliseconds() {
    using namespace std::chrono;
    // The steady clock's epoch is arbitrary, so only differences between results mean anything.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

Clock& systemClock() {
    // Built on first use, so other statics' initialisers can already call it.
    static SystemClock clock;
    return clock;
}

} // namespace quillfen
