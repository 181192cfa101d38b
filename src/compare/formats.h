// The display formats of sizes, dates and times, derived once from the user's locale.
#pragma once

#include "compare/dostime.h"
#include "platform/locale_source.h"

#include <cstdint>
#include <string>

namespace quillfen {

struct DisplayFormats {
    std::string dateFormatText = "mm/dd/yy"; // "mm/dd/yy", "dd/mm/yy" or "yy/mm/dd"
    std::string timeFormatText = "h:mm:ssam/pm";
    std::string dateSeparator = "/";
    std::string timeSeparator = ":";
    std::string groupSeparator = ",";
    TimeZone timeZone{};     // the dates' local time (UTC unless the platform gave one)
    unsigned usableCpus = 1; // threads the formatting of a large listing may use
};

DisplayFormats deriveDisplayFormats(const LocaleFormats& locale);

// Digits grouped in threes with the separator, no decimals: 1234567 -> 1,234,567.
std::string formatGrouped(std::uint64_t value, const std::string& separator);

// The date part (dateFormatText) and time part ("h:mm:ssam/pm") of a DOS date-time; the
// append forms add them to a text being built (a report's line).
std::string formatDosDate(const DosFields& f, const DisplayFormats& formats);
std::string formatDosTime(const DosFields& f, const DisplayFormats& formats);
void appendDosTime(std::string& out, const DosFields& f, const DisplayFormats& formats);

// "yyyymmddhhmmss".
std::string formatDateKey(const DosFields& f);

// A calendar date (not limited to the DOS range) in dateFormatText; used for "today".
std::string formatCalendarDate(int year, int month, int day, const DisplayFormats& formats);
void appendCalendarDate(std::string& out, int year, int month, int day,
                        const DisplayFormats& formats);

} // namespace quillfen
