// The DOS date-time form that last-write times are held in: local time, two-second
// steps, years 1980 to 2107.
#pragma once

#include "compare/local_time.h"
#include "platform/time_zone.h"

#include <cstdint>
#include <optional>

namespace quillfen {

struct DosFields {
    int year = 0; // four digits
    int month = 0;
    int day = 0;
    int hour = 0; // 0..23
    int minute = 0;
    int second = 0; // always even
};

// Packed as the file system keeps it: date in the high 16 bits, time in the low 16.
// 0 is never a valid packed value (month 0), so it stands for "no date".
using DosDateTime = std::uint32_t;
inline constexpr DosDateTime kNoDosDate = 0;

// Converts a time since the epoch to local time in `zone` and then to the DOS form;
// kNoDosDate when the local time lies outside the DOS range.
DosDateTime toDosDateTime(std::int64_t unixSeconds, const TimeZone& zone);

// Converts the times of one listing: the same results as toDosDateTime, with the offset
// looked up again only when a time falls outside the span of the last one (the times of a
// directory's files cluster). One per thread: it keeps that span.
class DosTimeConverter {
public:
    explicit DosTimeConverter(const TimeZone& zone) : zone_(zone) {}
    DosDateTime operator()(std::int64_t unixSeconds);

private:
    TimeZone zone_;
    OffsetSpan span_{{}, 0, 0}; // empty: nothing looked up yet
};

// Packs fields; kNoDosDate when they do not form a valid DOS date-time.
DosDateTime packDos(const DosFields& f);

// Unpacks; nothing when the value is no valid date or time.
std::optional<DosFields> unpackDos(DosDateTime value);

// The moments a DOS date-time (a local clock reading in `zone`) can mean; nothing when
// the value is no valid date or time.
std::optional<UtcOfLocal> dosToUtc(DosDateTime value, const TimeZone& zone);

} // namespace quillfen
