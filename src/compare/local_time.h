// Local time from a time zone's table: UTC seconds to the local calendar and clock, and a
// local clock reading back to UTC. Pure arithmetic and a binary search over the immutable
// table: no lock and no system call, so any number of threads may convert at once.
#pragma once

#include "platform/time_zone.h"

#include <cstdint>
#include <limits>

namespace quillfen {

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
std::int64_t daysFromCivil(std::int64_t year, int month, int day);
void civilFromDays(std::int64_t days, std::int64_t& year, int& month, int& day);

// The offset in force at `utc`, and the times between which it holds unchanged
// (from <= utc < to), so that a caller converting many nearby times looks it up once.
struct OffsetSpan {
    ZoneOffset offset;
    std::int64_t from = std::numeric_limits<std::int64_t>::min();
    std::int64_t to = std::numeric_limits<std::int64_t>::max();
    bool holds(std::int64_t utc) const { return utc >= from && utc < to; }
};
OffsetSpan offsetSpanAt(const TimeZoneTable& zone, std::int64_t utc);

struct LocalDateTime {
    std::int64_t year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    ZoneOffset offset;
};

// The local calendar date and clock of a time.
LocalDateTime localDateTime(const TimeZone& zone, std::int64_t utc);
// The same with the offset already known (`utc` inside the span it came from).
LocalDateTime localDateTime(std::int64_t utc, ZoneOffset offset);

// The local clock as seconds since 1970-01-01 00:00 on that clock.
std::int64_t localClockSeconds(const LocalDateTime& t);

// What a local clock reading means in UTC: one moment; two, in the hour the clocks are
// put back (earlier and later); or none, in the hour they skip forward, where `earlier`
// and `later` are the moment the clock would show had it not been put forward yet (the
// reading taken in the offset before the change).
struct UtcOfLocal {
    enum class Kind { Unique, Repeated, Skipped };
    Kind kind = Kind::Unique;
    std::int64_t earlier = 0;
    std::int64_t later = 0;
};
UtcOfLocal utcOfLocal(const TimeZone& zone, std::int64_t localSeconds);

} // namespace quillfen
