// When a refresh runs after the watched directories change: a quiet half second after the
// last change, and never later than a few seconds after the first, so that a file that is
// written without pause still shows. Times are milliseconds of a steady clock.
#pragma once

#include <cstdint>
#include <optional>

namespace quillfen {

inline constexpr std::int64_t kRefreshQuietMs = 500;
inline constexpr std::int64_t kRefreshLongestWaitMs = 5000;

class RefreshSchedule {
public:
    void changed(std::int64_t nowMs);
    // The directories were read again: every change seen so far is in that reading.
    void read() { first_.reset(), last_.reset(); }
    bool pending() const { return first_.has_value(); }
    // When the refresh is due; nothing when no change is pending.
    std::optional<std::int64_t> dueAt() const;

private:
    std::optional<std::int64_t> first_, last_;
};

} // namespace quillfen
