/*
 * Converts between Unix seconds and packed 32-bit DOS dates, which hold local time from 1980 to
 * 2107 in steps of two seconds. Packing and unpacking share one validity check: what fails it
 * becomes kNoDosDate one way and an empty optional the other.
 */
#include "compare/dostime.h"

namespace quillfen {

namespace {

bool isLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // `m` must be 1 to 12, as it indexes the table; valid tests the month before it calls this.
    return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

bool valid(const DosFields& f) {
    return f.year >= 1980 && f.year <= 2107 && f.month >= 1 && f.month <= 12 && f.day >= 1 &&
           f.day <= daysInMonth(f.year, f.month) && f.hour >= 0 && f.hour <= 23 && f.minute >= 0 &&
           f.minute <= 59 && f.second >= 0 && f.second <= 59;
}

DosDateTime packLocal(const LocalDateTime& t) {
    // The year is tested before it is converted to int.
    if (t.year < 1980 || t.year > 2107)
        return kNoDosDate;
    DosFields f;
    f.year = int(t.year);
    f.month = t.month;
    f.day = t.day;
    f.hour = t.hour;
    f.minute = t.minute;
    f.second = t.second / 2 * 2;
    return packDos(f);
}

} // namespace

DosDateTime packDos(const DosFields& f) {
    if (!valid(f))
        return kNoDosDate;
    // 2024-03-15 13:45:30 gives the date 44, 3, 15 = 0x586F and the time 13, 45, 15 = 0x6DAF,
    // together 0x586F6DAF.
    const std::uint32_t date =
        (std::uint32_t(f.year - 1980) << 9) | (std::uint32_t(f.month) << 5) | std::uint32_t(f.day);
    const std::uint32_t time = (std::uint32_t(f.hour) << 11) | (std::uint32_t(f.minute) << 5) |
                               std::uint32_t(f.second / 2);
    return (date << 16) | time;
}

std::optional<DosFields> unpackDos(DosDateTime value) {
    DosFields f;
    const std::uint32_t date = value >> 16;
    const std::uint32_t time = value & 0xFFFF;
    f.year = int(date >> 9) + 1980;
    f.month = int((date >> 5) & 0x0F);
    f.day = int(date & 0x1F);
    f.hour = int(time >> 11);
    f.minute = int((time >> 5) & 0x3F);
    f.second = int(time & 0x1F) * 2;
    // The bit fields can hold more than a real date does, such as month 0 or 15, or second 62.
    if (!valid(f))
        return std::nullopt;
    return f;
}

DosDateTime toDosDateTime(std::int64_t unixSeconds, const TimeZone& zone) {
    return packLocal(localDateTime(zone, unixSeconds));
}

DosDateTime DosTimeConverter::operator()(std::int64_t unixSeconds) {
    // The last offset span is kept, so times within it need no new lookup in the zone's table.
    if (!span_.holds(unixSeconds))
        span_ = offsetSpanAt(zone_.table(), unixSeconds);
    return packLocal(localDateTime(unixSeconds, span_.offset));
}

std::optional<UtcOfLocal> dosToUtc(DosDateTime value, const TimeZone& zone) {
    const auto f = unpackDos(value);
    if (!f)
        return std::nullopt;
    // An odd second was lost in packing: 13:45:31 comes back as 13:45:30.
    const LocalDateTime t{f->year, f->month, f->day, f->hour, f->minute, f->second, {}};
    return utcOfLocal(zone, localClockSeconds(t));
}

} // namespace quillfen
