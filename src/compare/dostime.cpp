#include "compare/dostime.h"

namespace quillfen {

namespace {

bool isLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

bool valid(const DosFields& f) {
    return f.year >= 1980 && f.year <= 2107 && f.month >= 1 && f.month <= 12 && f.day >= 1 &&
           f.day <= daysInMonth(f.year, f.month) && f.hour >= 0 && f.hour <= 23 && f.minute >= 0 &&
           f.minute <= 59 && f.second >= 0 && f.second <= 59;
}

DosFields fieldsOf(const std::tm& tm) {
    DosFields f;
    f.year = tm.tm_year + 1900;
    f.month = tm.tm_mon + 1;
    f.day = tm.tm_mday;
    f.hour = tm.tm_hour;
    f.minute = tm.tm_min;
    // A leap second (60) has no DOS form; it rounds down like the odd seconds do.
    f.second = (tm.tm_sec > 59 ? 58 : tm.tm_sec) / 2 * 2;
    return f;
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(yoe + era * 400 + (m <= 2));
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return q - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// The local clock of a time as seconds since 1970 on that clock; nothing when it cannot be
// told or is a leap second.
std::optional<std::int64_t> localClock(std::int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    if (static_cast<std::int64_t>(t) != unixSeconds)
        return std::nullopt;
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr || tm.tm_sec > 59)
        return std::nullopt;
    return daysFromCivil(std::int64_t(tm.tm_year) + 1900, tm.tm_mon + 1, tm.tm_mday) * 86400 +
           std::int64_t(tm.tm_hour) * 3600 + std::int64_t(tm.tm_min) * 60 + tm.tm_sec;
}

} // namespace

DosDateTime packDos(const DosFields& f) {
    if (!valid(f))
        return kNoDosDate;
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
    if (!valid(f))
        return std::nullopt;
    return f;
}

DosDateTime toDosDateTime(std::int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    if (static_cast<std::int64_t>(t) != unixSeconds)
        return kNoDosDate;
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr)
        return kNoDosDate;
    return packDos(fieldsOf(tm));
}

DosDateTime DosTimeConverter::operator()(std::int64_t unixSeconds) {
    // Far outside the DOS years the hour arithmetic could overflow; those need no speed.
    constexpr std::int64_t kLimit = std::int64_t(1) << 40;
    if (unixSeconds < -kLimit || unixSeconds > kLimit)
        return toDosDateTime(unixSeconds);
    const std::int64_t hour = floorDiv(unixSeconds, 3600);
    Hour& h = hours_[std::size_t(hour) % kSlots];
    if (h.state == HourState::Unknown || h.hour != hour) {
        // Most hours hold one file: looking one up costs two conversions, so wait for a
        // second file in it.
        h = {hour, 0, HourState::SeenOnce};
        return toDosDateTime(unixSeconds);
    }
    if (h.state == HourState::SeenOnce) {
        const auto start = localClock(hour * 3600);
        const auto end = localClock(hour * 3600 + 3599);
        if (start && end && *end - *start == 3599) {
            h.localStart = *start;
            h.state = HourState::Steady;
        } else {
            h.state = HourState::Changing;
        }
    }
    if (h.state == HourState::Changing)
        return toDosDateTime(unixSeconds);
    const std::int64_t local = h.localStart + (unixSeconds - hour * 3600);
    const std::int64_t days = floorDiv(local, 86400);
    const std::int64_t secs = local - days * 86400;
    DosFields f;
    civilFromDays(days, f.year, f.month, f.day);
    f.hour = int(secs / 3600);
    f.minute = int(secs / 60 % 60);
    f.second = int(secs % 60) / 2 * 2;
    return packDos(f);
}

} // namespace quillfen
