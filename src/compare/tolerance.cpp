#include "compare/tolerance.h"

#include <array>

namespace quillfen {

namespace {

constexpr std::array<std::string_view, 3> kNames = {"exact", "2s", "hours"};
constexpr std::int64_t kSlack = 2; // the two-second step of the date keys
constexpr std::int64_t kHour = 3600;

std::int64_t magnitude(std::int64_t v) {
    return v < 0 ? -v : v;
}

} // namespace

std::string_view toleranceName(TimeTolerance t) {
    return kNames[std::size_t(t)];
}

std::optional<TimeTolerance> parseTolerance(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name)
            return TimeTolerance(i);
    return std::nullopt;
}

bool withinTolerance(std::int64_t difference, TimeTolerance t) {
    const std::int64_t d = magnitude(difference);
    switch (t) {
    case TimeTolerance::Exact:
        return d == 0;
    case TimeTolerance::TwoSeconds:
        return d <= kSlack;
    case TimeTolerance::HourShifts:
        // One or two hours, as daylight saving or a neighbouring zone moves a clock; the
        // slack covers a FAT copy's rounding on top. A plain difference of seconds is not
        // a shift.
        return d == 0 || magnitude(d - kHour) <= kSlack || magnitude(d - 2 * kHour) <= kSlack;
    }
    return d == 0;
}

} // namespace quillfen
