#include "compare/formats.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

namespace quillfen {

namespace {

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The code points of Unicode's general category Cf (format characters, Unicode 15): marks
// as invisible as the right-to-left mark that Arabic locales put beside their separators.
constexpr struct {
    char32_t first, last;
} kFormatCharacters[] = {
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},
    {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},
    {0x200B, 0x200F},   {0x202A, 0x202E},   {0x2060, 0x2064},   {0x2066, 0x206F},
    {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
    {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};

bool isFormatCharacter(char32_t cp) {
    for (const auto& r : kFormatCharacters)
        if (cp >= r.first && cp <= r.last)
            return true;
    return false;
}

// The length of the UTF-8 sequence at `i` and its code point; a byte that starts no
// well-formed sequence stands alone (length 1, no code point).
std::size_t decodeUtf8(std::string_view text, std::size_t i, char32_t& cp) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const std::size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
    if (len == 0 || i + len > text.size()) {
        cp = 0xFFFFFFFF;
        return 1;
    }
    cp = len == 1 ? c : c & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) {
        const unsigned char cont = static_cast<unsigned char>(text[i + k]);
        if ((cont & 0xC0) != 0x80) {
            cp = 0xFFFFFFFF;
            return 1;
        }
        cp = (cp << 6) | (cont & 0x3F);
    }
    return len;
}

// The pattern without its format characters, which are invisible and never separate.
std::string withoutFormatCharacters(std::string_view pattern) {
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size();) {
        char32_t cp;
        const std::size_t len = decodeUtf8(pattern, i, cp);
        if (!isFormatCharacter(cp))
            out.append(pattern.substr(i, len));
        i += len;
    }
    return out;
}

// The first character of a Qt date or time pattern that is not a letter, a blank or a
// quote; a character here may be several UTF-8 bytes.
std::string firstSeparator(std::string_view pattern, const char* fallback) {
    for (std::size_t i = 0; i < pattern.size();) {
        char32_t cp;
        const std::size_t len = decodeUtf8(pattern, i, cp);
        if (cp < 0x80) {
            const char c = char(cp);
            if (!isAsciiLetter(c) && c != ' ' && c != '\'' && c != '"')
                return std::string(1, c);
        } else if (cp != 0xA0 && cp != 0x202F) {
            // A no-break space counts as a blank; letters of other scripts do not occur
            // in Qt's pattern letters, so anything else non-ASCII is a separator.
            return std::string(pattern.substr(i, len));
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
    f.timeZone = locale.timeZone;
    f.usableCpus = std::max(locale.usableCpus, 1u);
    const std::string date = withoutFormatCharacters(locale.shortDateFormat);
    const std::string time = withoutFormatCharacters(locale.shortTimeFormat);
    f.dateSeparator = firstSeparator(date, "/");
    f.timeSeparator = firstSeparator(time, ":");
    const char first = date.empty() ? '\0' : date[0];
    switch (first >= 'a' && first <= 'z' ? char(first - 'a' + 'A') : first) {
    case 'M':
        f.dateFormatText = "mm/dd/yy";
        break;
    case 'D':
        f.dateFormatText = "dd/mm/yy";
        break;
    case 'Y':
    default:
        // Also a pattern that starts with none of them (a quoted word, say): the order of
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

void appendCalendarDate(std::string& out, int year, int month, int day,
                        const DisplayFormats& formats) {
    const std::string& sep = formats.dateSeparator;
    const std::string y = twoDigits(year), m = twoDigits(month), d = twoDigits(day);
    const std::string* order[3] = {&m, &d, &y};
    if (formats.dateFormatText == "dd/mm/yy") {
        order[0] = &d;
        order[1] = &m;
    } else if (formats.dateFormatText == "yy/mm/dd") {
        order[0] = &y;
        order[1] = &m;
        order[2] = &d;
    }
    out += *order[0];
    out += sep;
    out += *order[1];
    out += sep;
    out += *order[2];
}

std::string formatCalendarDate(int year, int month, int day, const DisplayFormats& formats) {
    std::string out;
    appendCalendarDate(out, year, month, day, formats);
    return out;
}

std::string formatDosDate(const DosFields& f, const DisplayFormats& formats) {
    return formatCalendarDate(f.year, f.month, f.day, formats);
}

void appendDosTime(std::string& out, const DosFields& f, const DisplayFormats& formats) {
    const int h12 = f.hour % 12 == 0 ? 12 : f.hour % 12;
    if (h12 >= 10)
        out += char('0' + h12 / 10);
    out += char('0' + h12 % 10);
    out += formats.timeSeparator;
    out += twoDigits(f.minute);
    out += formats.timeSeparator;
    out += twoDigits(f.second);
    out += f.hour < 12 ? "am" : "pm";
}

std::string formatDosTime(const DosFields& f, const DisplayFormats& formats) {
    std::string out;
    appendDosTime(out, f, formats);
    return out;
}

std::string formatDateKey(const DosFields& f) {
    char buf[20];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d", f.year, f.month, f.day, f.hour,
                  f.minute, f.second);
    return buf;
}

} // namespace quillfen
