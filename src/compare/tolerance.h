// How far apart two files' dates may be and still count as the same date: exactly equal,
// within the two seconds a FAT copy rounds to, or shifted by whole hours (a daylight-saving
// or time-zone move).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quillfen {

enum class TimeTolerance : std::uint8_t { Exact, TwoSeconds, HourShifts };

// The command line's and the settings file's names: "exact", "2s", "hours".
std::string_view toleranceName(TimeTolerance t);
std::optional<TimeTolerance> parseTolerance(std::string_view name);

// Whether two dates `difference` seconds apart count as equal.
bool withinTolerance(std::int64_t difference, TimeTolerance t);

} // namespace quillfen
