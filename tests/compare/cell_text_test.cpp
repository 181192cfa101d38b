// Cell texts of file rows: what every later reader of the grids sees.
#include "compare/rows.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace quillfen {
namespace {

using test::localTime;
using test::ScopedTimeZone;

// The time is packed in the zone the system has at the moment of the call, so a test that expects
// certain dates or times must set its ScopedTimeZone before it calls this. The default mode is a
// regular file its owner may write, which gives no attribute letter.
FileEntry entryAt(std::int64_t mtime, std::uint64_t size = 0, std::uint32_t mode = 0100644) {
    FileEntry e;
    e.size = size;
    e.mode = static_cast<std::uint16_t>(mode);
    e.dosTime = toDosDateTime(mtime, systemTimeZone());
    return e;
}

DisplayFormats usFormats() {
    return deriveDisplayFormats({",", "M/d/yy", "h:mm AP"});
}

// A default entry and default formats are enough here, since neither the name nor the match key
// depends on size, time or locale. The hex escapes end correctly only because the letter after
// them, such as t, is no hex digit.
TEST(CellText, NameIsShownAsListedAndMatchedWithoutCase) {
    const struct {
        const char* name;
        const char* key;
    } cases[] = {
        {"readme.txt", "README.TXT"},
        {"Readme.txt", "README.TXT"},
        {"zeta", "ZETA"},
        {"1abc", "1ABC"},
        {"_a", "_A"},
        {".profile", ".PROFILE"},
        {"\xc3\xa9t\xc3\xa9", "\xc3\xa9T\xc3\xa9"}, // é is no ASCII letter
        {"\xff\xfe", "\xff\xfe"},                   // not UTF-8: bytes unchanged
    };
    for (const auto& c : cases) {
        FileEntry e;
        EXPECT_EQ(fileCellText(c.name, e, Side::Left, colName, DisplayFormats{}), c.name);
        EXPECT_EQ(fileCellText(c.name, e, Side::Left, colMatchKey, DisplayFormats{}), c.key);
    }
}

// Letters outside a to z pass through byte by byte, so a two-byte é stays whole and the lone bytes
// e4 f6 are not taken for Latin-1 letters to raise.
TEST(CellText, MatchKeyRaisesAsciiLettersOnly) {
    EXPECT_EQ(matchKey("readme.txt"), "README.TXT");
    EXPECT_EQ(matchKey("a\xc3\xa9z_1"), "A\xc3\xa9Z_1");
    EXPECT_EQ(matchKey("\xe4\xf6"), "\xe4\xf6");
}

// The separator is a string put in whole, not a single char: U+202F takes three bytes in UTF-8.
// The last two sizes need more than 32 bits, and the last is the largest 64-bit value, 20 digits
// with six separators.
TEST(CellText, SizeIsGroupedWithTheLocaleSeparator) {
    const struct {
        std::uint64_t size;
        const char* sep;
        const char* text;
    } cases[] = {
        {0, ",", "0"},
        {999, ",", "999"},
        {1000, ",", "1,000"},
        {1234567, ",", "1,234,567"},
        {1234567, ".", "1.234.567"},
        {1234567, "\u202f", "1\u202f234\u202f567"},
        {5368709120ULL, ",", "5,368,709,120"},
        {18446744073709551615ULL, ",", "18,446,744,073,709,551,615"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatGrouped(c.size, c.sep), c.text) << c.size;
}

// One file goes through every column, so the shown and the raw forms can be compared: 21:05:08 is
// 9:05:08pm with an unpadded hour, but 210508 in the date key. The second is even because packing
// would lower an odd one.
TEST(CellText, AllTenCellsOfAFile) {
    ScopedTimeZone tz("UTC");
    const FileEntry e = entryAt(localTime(1998, 12, 31, 21, 5, 8), 1234567);
    const DisplayFormats f = usFormats();
    const struct {
        Column col;
        const char* text;
    } cells[] = {
        {colCheck, ""},
        {colName, "report.doc"},
        {colSize, "1,234,567"},
        {colDate, "12/31/98"},
        {colTime, "9:05:08pm"},
        {colAttr, ""},
        {colDateKey, "19981231210508"},
        {colSizeRaw, "1234567"},
        {colMatchKey, "REPORT.DOC"},
        {colSide, "2"},
    };
    for (const auto& c : cells)
        EXPECT_EQ(fileCellText("report.doc", e, Side::Right, c.col, f), c.text) << c.col;
}

// The locale gives only the order of the date and the separators. Day, month and year keep two
// digits each, and a locale with HH:mm still gets the twelve-hour clock with seconds: nine minutes
// past midnight is 12:09:02am in each case.
TEST(CellText, DatesAndTimesInThreeLocales) {
    ScopedTimeZone tz("UTC");
    const FileEntry e = entryAt(localTime(2004, 3, 7, 0, 9, 2));
    const struct {
        LocaleFormats locale;
        const char* date;
        const char* time;
    } cases[] = {
        {{",", "M/d/yy", "h:mm AP"}, "03/07/04", "12:09:02am"},      // en_US
        {{".", "dd.MM.yy", "HH:mm"}, "07.03.04", "12:09:02am"},      // de_DE
        {{",", "yyyy/MM/dd", "H.mm"}, "04/03/07", "12.09.02am"},     // year first, "." times
        {{",", "d MMM yyyy", "HH:mm:ss"}, "07/03/04", "12:09:02am"}, // C: no separator in it
        {{"\u066c", "d\u200f/M\u200f/yyyy", "h:mm AP"}, "07/03/04", "12:09:02am"}, // ar_EG, ar_SA
    };
    for (const auto& c : cases) {
        const DisplayFormats f = deriveDisplayFormats(c.locale);
        EXPECT_EQ(fileCellText("a", e, Side::Left, colDate, f), c.date) << c.locale.shortDateFormat;
        EXPECT_EQ(fileCellText("a", e, Side::Left, colTime, f), c.time) << c.locale.shortTimeFormat;
    }
}

// Hours 0 and 12 both show as 12 and differ only in am and pm; a plain remainder by 12 would show
// 0 for both.
TEST(CellText, HoursOnTheTwelveHourClock) {
    ScopedTimeZone tz("UTC");
    const DisplayFormats f = usFormats();
    const struct {
        int hour;
        const char* time;
    } cases[] = {{0, "12:00:00am"},  {1, "1:00:00am"},  {11, "11:00:00am"},
                 {12, "12:00:00pm"}, {13, "1:00:00pm"}, {23, "11:00:00pm"}};
    for (const auto& c : cases)
        EXPECT_EQ(
            fileCellText("a", entryAt(localTime(2001, 1, 1, c.hour, 0, 0)), Side::Left, colTime, f),
            c.time);
}

// Berlin is an hour ahead of UTC in winter, so each limit would fail in UTC: local 1980-01-01
// 00:00 is still 1979 there, and local 2108-01-01 00:00 is still 2107. The last second, 59, comes
// back as 58.
TEST(CellText, DosRangeAtBothEnds) {
    ScopedTimeZone tz("Europe/Berlin"); // the range is in local time, not UTC
    const DisplayFormats f = usFormats();
    const struct {
        std::int64_t mtime;
        const char* key;
    } cases[] = {
        {localTime(1979, 12, 31, 23, 59, 59), "N/A"},
        {localTime(1980, 1, 1, 0, 0, 0), "19800101000000"},
        {localTime(2107, 12, 31, 23, 59, 59), "21071231235958"},
        {localTime(2108, 1, 1, 0, 0, 0), "N/A"},
        {-1, "N/A"},
    };
    for (const auto& c : cases) {
        const FileEntry e = entryAt(c.mtime);
        EXPECT_EQ(fileCellText("a", e, Side::Left, colDateKey, f), c.key) << c.mtime;
        // The key is made a std::string because comparing two char pointers would compare
        // addresses. The next two checks then hold both ways: date and time read N/A exactly when
        // the key does.
        const bool na = std::string(c.key) == "N/A";
        EXPECT_EQ(fileCellText("a", e, Side::Left, colDate, f) == "N/A", na);
        EXPECT_EQ(fileCellText("a", e, Side::Left, colTime, f) == "N/A", na);
        EXPECT_EQ(fileCellText("a", e, Side::Left, colName, f), "a"); // the other cells as usual
    }
}

// Packed time counts seconds in steps of two: 8 / 2 and 9 / 2 both give 4, which unpacks to 8.
TEST(CellText, OddSecondsFallToTheEvenSecondBelow) {
    ScopedTimeZone tz("UTC");
    const FileEntry a = entryAt(localTime(1998, 12, 31, 21, 5, 8));
    const FileEntry b = entryAt(localTime(1998, 12, 31, 21, 5, 9));
    EXPECT_EQ(a.dosTime, b.dosTime);
    EXPECT_EQ(fileCellText("a", b, Side::Left, colTime, usFormats()), "9:05:08pm");
}

// The r depends on the owner's write bit, 0200: mode 0244 has it and shows nothing, 0044 lacks it
// and shows r. The h comes from the leading dot of the name, and r stands before h.
TEST(CellText, AttributeLettersInOrder) {
    const struct {
        const char* name;
        std::uint32_t mode;
        const char* letters;
    } cases[] = {
        {"a", 0100644, ""},    {"a", 0100444, "r"}, {".a", 0100644, "h"},
        {".a", 0100444, "rh"}, {"a", 0100244, ""},  {"a", 0100044, "r"}, // owner's bit only
    };
    for (const auto& c : cases)
        EXPECT_EQ(attributeLetters(c.name, c.mode), c.letters) << c.name << " " << c.mode;
}

// The blank row must be empty in every column, including those that for a file hold a number or a
// key, such as the side.
TEST(CellText, BlankRowHasNoText) {
    Comparison c; // the single placeholder row
    for (int col = 0; col < kColumnCount; ++col)
        EXPECT_EQ(cellText(c, Side::Left, 0, Column(col), DisplayFormats{}), "");
}

TEST(DosTime, RejectsInvalidPackedValues) {
    EXPECT_FALSE(unpackDos(kNoDosDate));
    EXPECT_FALSE(unpackDos(packDos({1999, 2, 29, 0, 0, 0}))); // not a leap year
    EXPECT_TRUE(unpackDos(packDos({2000, 2, 29, 0, 0, 0})));
    // The upper half, 0x21, is month 1 and day 1 of year 0, a valid 1980-01-01, so only the hour
    // can be refused. Its five bits can hold up to 31, which is why 24 fits but must be checked.
    EXPECT_FALSE(unpackDos((std::uint32_t(0x21) << 16) | (24u << 11))); // hour 24
    const auto f = unpackDos(packDos({2024, 7, 15, 13, 45, 30}));
    // The result is dereferenced below, so the test has to stop here if it is empty.
    ASSERT_TRUE(f);
    EXPECT_EQ(f->second, 30);
    EXPECT_EQ(f->hour, 13);
}

// The first visible character decides the order, and one that is none of M, D, Y gives year first.
// A separator that is a space, a no-break space or absent falls back to a slash for dates and a
// colon for times, while a stray byte that is no UTF-8 is kept as it is.
TEST(Formats, DateOrderAndSeparatorsFromTheLocale) {
    const struct {
        const char* date;
        const char* time;
        const char* order;
        const char* dateSep;
        const char* timeSep;
    } cases[] = {
        {"M/d/yy", "h:mm AP", "mm/dd/yy", "/", ":"},
        {"dd/MM/yyyy", "HH:mm", "dd/mm/yy", "/", ":"},
        {"dd.MM.yy", "HH:mm", "dd/mm/yy", ".", ":"},
        {"d MMM yyyy", "HH:mm:ss", "dd/mm/yy", "/", ":"},
        {"yyyy-MM-dd", "H.mm", "yy/mm/dd", "-", "."},
        {"'day' d", "HH mm", "yy/mm/dd", "/", ":"}, // none of M, D, Y first
        // Arabic locales mark their separators right to left: the marks are invisible.
        {"d\u200f/M\u200f/yyyy", "h:mm AP", "dd/mm/yy", "/", ":"},    // ar_EG, ar_SA
        {"\u200fd\u200f.M", "h\u061c:mm", "dd/mm/yy", ".", ":"},      // a mark first
        {"\u200e\u200fyyyy", "\u2066HH\u2069", "yy/mm/dd", "/", ":"}, // nothing but marks
        {"d\u00a0MMM\u00a0yyyy", "H\u202fh", "dd/mm/yy", "/", ":"},   // no-break spaces
        {"dd\u060cMM", "HH\u066bmm", "dd/mm/yy", "\u060c", "\u066b"}, // visible Arabic signs
        {"dd\xffMM", "HH\x80mm", "dd/mm/yy", "\xff", "\x80"},         // bytes that are no UTF-8
    };
    for (const auto& c : cases) {
        const DisplayFormats f = deriveDisplayFormats({",", c.date, c.time});
        EXPECT_EQ(f.dateFormatText, c.order) << c.date;
        EXPECT_EQ(f.dateSeparator, c.dateSep) << c.date;
        EXPECT_EQ(f.timeSeparator, c.timeSep) << c.time;
        // The format text keeps its colons whatever separator the locale has; "H.mm" changes
        // timeSeparator alone.
        EXPECT_EQ(f.timeFormatText, "h:mm:ssam/pm");
    }
}

} // namespace
} // namespace quillfen

namespace quillfen {
namespace {

// The converter keeps the span of the last offset it looked up: it must give what a
// conversion of each time on its own gives, across changes of UTC offset (whole and half
// hours, a skipped day), before 1980 and after 2107, and what the C library gives.
TEST(DosTime, ConverterAgreesWithLocalTimeAcrossOffsetChanges) {
    // Each date lies at a change: clocks going forward or back, Lord Howe's half hour, Kathmandu's
    // move from 5:30 to 5:45, the day Apia skipped, and both ends of the DOS range.
    const struct {
        const char* tz;
        int year, month, day;
    } cases[] = {
        {"Europe/Berlin", 2021, 3, 28},    {"Europe/Berlin", 2021, 10, 31},
        {"America/New_York", 2022, 11, 6}, {"Australia/Lord_Howe", 2023, 4, 2},
        {"Asia/Kathmandu", 1986, 1, 1},    {"UTC", 1979, 12, 31},
        {"Pacific/Apia", 2011, 12, 29},    {"America/New_York", 2107, 12, 31},
    };
    for (const auto& c : cases) {
        test::ScopedTimeZone tz(c.tz);
        const TimeZone zone = systemTimeZone();
        // A new converter for each case, made after the zone is set, so that no span is carried
        // over from the zone before.
        DosTimeConverter convert(zone);
        // Starting a day early puts the listed day in the middle of the three days walked, with
        // times on both sides of the change.
        const std::int64_t from = test::localTime(c.year, c.month, c.day, 0, 0, 0) - 86400;
        // The step is odd, so the times alternate between even and odd seconds, and it shares no
        // factor with 60, so they drift through the minute.
        for (std::int64_t t = from; t < from + 3 * 86400; t += 97) {
            ASSERT_EQ(convert(t), toDosDateTime(t, zone)) << c.tz << " at " << t;
            ASSERT_EQ(convert(t + 1), toDosDateTime(t + 1, zone)) << c.tz << " at " << t + 1;
            ASSERT_EQ(convert(t), test::libcDosDateTime(t)) << c.tz << " at " << t;
        }
    }
}

} // namespace
} // namespace quillfen
