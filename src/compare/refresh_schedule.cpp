/*
 * Keeps the first and latest change times and derives the due time.
 */
#include "compare/refresh_schedule.h"

#include <algorithm>

namespace quillfen {

void RefreshSchedule::changed(std::int64_t nowMs) {
    if (!first_)
        first_ = nowMs;
    last_ = nowMs;
}

std::optional<std::int64_t> RefreshSchedule::dueAt() const {
    if (!first_)
        return std::nullopt;
    // First change at 0, last at 4800: due at 5000, not 5300.
    return std::min(*last_ + kRefreshQuietMs, *first_ + kRefreshLongestWaitMs);
}

} // namespace quillfen
