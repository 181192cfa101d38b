#include "compare/formats.h"

#include <array>
#include <cstdio>

namespace quillfen {

namespace {

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The first character of a Qt date or time pattern that is not a letter, a blank or a
// quote; a character here may be several UTF-8 bytes.
std::string firstSeparator(const std::string& pattern, const char* fallback) {
    for (std::size_t i = 0; i < pattern.size();) {
        const unsigned char c = static_cast<unsigned char>(pattern[i]);
        std::size_t len = 1;
        if (c >= 0xC0)
            len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        if (c < 0x80) {
            if (!isAsciiLetter(char(c)) && c != ' ' && c != '\'' && c != '"')
                return std::string(1, char(c));
        } else {
            const std::string ch = pattern.substr(i, len);
            // A no-break space counts as a blank; letters of other scripts do not occur
            // in Qt's pattern letters, so anything else non-ASCII is a separator.
            if (ch != "\u00A0" && ch != "\u202F")
                return ch;
        }
        i += len;
    }
    return fallback;
}

std::string twoDigits(int v) {
    v %= 100;
    if (v < 0) {
        char buf[4];
        std::snprintf(buf, sizeof buf, "%02d", v);
        return buf;
    }
    // Every date and time cell takes several of these: no printf per call.
    return {char('0' + v / 10), char('0' + v % 10)};
}

} // namespace

DisplayFormats deriveDisplayFormats(const LocaleFormats& locale) {
    DisplayFormats f;
    f.groupSeparator = locale.groupSeparator;
    f.dateSeparator = firstSeparator(locale.shortDateFormat, "/");
    f.timeSeparator = firstSeparator(locale.shortTimeFormat, ":");
    const char first = locale.shortDateFormat.empty() ? '\0' : locale.shortDateFormat[0];
    switch (first >= 'a' && first <= 'z' ? char(first - 'a' + 'A') : first) {
    case 'M':
        f.dateFormatText = "mm/dd/yy";
        break;
    case 'D':
        f.dateFormatText = "dd/mm/yy";
        break;
    case 'Y':
        f.dateFormatText = "yy/mm/dd";
        break;
    default:
        // A pattern that starts with none of them (a quoted word, say): the order of
        // ISO 8601 is the one least likely to be misread.
        f.dateFormatText = "yy/mm/dd";
        break;
    }
    return f;
}

std::string formatGrouped(std::uint64_t value, const std::string& separator) {
    const std::string digits = std::to_string(value);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 * separator.size());
    const std::size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    out.append(digits, 0, lead);
    for (std::size_t i = lead; i < digits.size(); i += 3) {
        out += separator;
        out.append(digits, i, 3);
    }
    return out;
}

std::string formatCalendarDate(int year, int month, int day, const DisplayFormats& formats) {
    const std::string& sep = formats.dateSeparator;
    const std::string y = twoDigits(year), m = twoDigits(month), d = twoDigits(day);
    if (formats.dateFormatText == "dd/mm/yy")
        return d + sep + m + sep + y;
    if (formats.dateFormatText == "yy/mm/dd")
        return y + sep + m + sep + d;
    return m + sep + d + sep + y;
}

std::string formatDosDate(const DosFields& f, const DisplayFormats& formats) {
    return formatCalendarDate(f.year, f.month, f.day, formats);
}

std::string formatDosTime(const DosFields& f, const DisplayFormats& formats) {
    const int h12 = f.hour % 12 == 0 ? 12 : f.hour % 12;
    return std::to_string(h12) + formats.timeSeparator + twoDigits(f.minute) +
           formats.timeSeparator + twoDigits(f.second) + (f.hour < 12 ? "am" : "pm");
}

std::string formatDateKey(const DosFields& f) {
    char buf[20];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d", f.year, f.month, f.day, f.hour,
                  f.minute, f.second);
    return buf;
}

} // namespace quillfen
