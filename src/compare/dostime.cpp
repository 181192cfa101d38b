#include "compare/dostime.h"

namespace quillfen {

namespace {

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

bool valid(const DosFields& f) {
    return f.year >= 1980 && f.year <= 2107 && f.month >= 1 && f.month <= 12 && f.day >= 1 &&
           f.day <= daysInMonth(f.year, f.month) && f.hour >= 0 && f.hour <= 23 &&
           f.minute >= 0 && f.minute <= 59 && f.second >= 0 && f.second <= 59;
}

} // namespace

DosDateTime packDos(const DosFields& f) {
    if (!valid(f))
        return kNoDosDate;
    const std::uint32_t date = (std::uint32_t(f.year - 1980) << 9) |
                               (std::uint32_t(f.month) << 5) | std::uint32_t(f.day);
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
    DosFields f;
    f.year = tm.tm_year + 1900;
    f.month = tm.tm_mon + 1;
    f.day = tm.tm_mday;
    f.hour = tm.tm_hour;
    f.minute = tm.tm_min;
    // A leap second (60) has no DOS form; it rounds down like the odd seconds do.
    f.second = (tm.tm_sec > 59 ? 58 : tm.tm_sec) / 2 * 2;
    return packDos(f);
}

} // namespace quillfen
