// The DOS date-time form that last-write times are held in: local time, two-second
// steps, years 1980 to 2107.
#pragma once

#include <cstdint>
#include <ctime>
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

// Converts a time since the epoch to local time (the TZ in force) and then to the DOS
// form; kNoDosDate when the local time lies outside the DOS range.
DosDateTime toDosDateTime(std::int64_t unixSeconds);

// Converts the times of one listing: the same results as toDosDateTime, with the local
// time looked up once per hour of time stamps rather than once per file. An hour is taken
// from its start only when its end lies exactly one hour less a second later on the local
// clock, that is when no change of UTC offset (and no leap second) falls inside it; other
// hours are converted time by time. Keep one per thread and per run: a change of TZ is
// seen by the next converter.
class DosTimeConverter {
public:
    DosDateTime operator()(std::int64_t unixSeconds);

private:
    enum class HourState : std::uint8_t { Unknown, SeenOnce, Steady, Changing };
    struct Hour {
        std::int64_t hour = 0;
        std::int64_t localStart = 0; // local clock at the hour's start, seconds since 1970
        HourState state = HourState::Unknown;
    };
    static constexpr std::size_t kSlots = 256;
    Hour hours_[kSlots];
};

// Packs fields; kNoDosDate when they do not form a valid DOS date-time.
DosDateTime packDos(const DosFields& f);

// Unpacks; nothing when the value is no valid date or time.
std::optional<DosFields> unpackDos(DosDateTime value);

} // namespace quillfen
