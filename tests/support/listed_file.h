// Facts of a listed file for listings built by hand: a time in the DOS range stands for
// the moment it reads in UTC; a time outside it ("N/A") carries the file's true time.
#pragma once

#include "compare/listing.h"

#include <ctime>
#include <string_view>

namespace quillfen::test {

// Seconds since the epoch of a UTC calendar time (any year).
inline std::int64_t utcSeconds(int year, int month, int day, int hour = 0, int minute = 0,
                               int second = 0) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return static_cast<std::int64_t>(::timegm(&tm));
}

// `outOfRange` is the true time of a file whose DOS time is kNoDosDate.
inline FileFacts listedFile(std::string_view name, std::uint64_t size, DosDateTime time,
                            std::int64_t outOfRange = 0) {
    std::int64_t seconds = outOfRange;
    if (const auto f = unpackDos(time))
        seconds = utcSeconds(f->year, f->month, f->day, f->hour, f->minute, f->second);
    return {name, size, 0, 0, 0100644, time, seconds};
}

} // namespace quillfen::test
