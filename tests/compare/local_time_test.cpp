// Local time from the zone's table beside the C library's localtime_r and mktime, which
// the table replaces: the same clock readings everywhere, from the far past to the far
// future, and the readings of the hours the clocks skip or repeat.
#include "compare/dostime.h"
#include "compare/local_time.h"
#include "platform/time_zone.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

namespace quillfen {
namespace {

using test::ScopedTimeZone;

struct Libc {
    LocalDateTime t;
    bool ok = false;
};

Libc libcLocal(std::int64_t utc) {
    const std::time_t tt = static_cast<std::time_t>(utc);
    std::tm tm{};
    Libc r;
    if (::localtime_r(&tt, &tm) == nullptr)
        return r;
    r.ok = true;
    r.t = {std::int64_t(tm.tm_year) + 1900,
           tm.tm_mon + 1,
           tm.tm_mday,
           tm.tm_hour,
           tm.tm_min,
           tm.tm_sec,
           {std::int32_t(tm.tm_gmtoff), tm.tm_isdst > 0}};
    return r;
}

std::string describe(const LocalDateTime& t) {
    std::ostringstream out;
    out << t.year << "-" << t.month << "-" << t.day << " " << t.hour << ":" << t.minute << ":"
        << t.second << " " << t.offset.utcOffset << (t.offset.dst ? " dst" : "");
    return out.str();
}

::testing::AssertionResult sameAsLibc(const TimeZone& zone, std::int64_t utc) {
    const Libc want = libcLocal(utc);
    if (!want.ok)
        return ::testing::AssertionSuccess(); // beyond what the C library can tell
    const LocalDateTime got = localDateTime(zone, utc);
    if (describe(got) == describe(want.t))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "at " << utc << ": table " << describe(got) << ", libc " << describe(want.t);
}

// Zones from files and POSIX TZ strings without a file, whole, half-hour (Lord Howe's
// daylight saving time is 30 minutes) and southern-hemisphere rules.
const struct ZoneCase {
    const char* tz;
    bool hasFile; // the C library reads POSIX strings' rules only from 1970 on
} kZones[] = {
    {"Europe/Berlin", true},
    {"America/New_York", true},
    {"Australia/Lord_Howe", true},
    {"Asia/Kolkata", true},
    {"UTC", true},
    {":Europe/Berlin", true},
    {"/usr/share/zoneinfo/America/Sao_Paulo", true},
    {"Pacific/Apia", true}, // skipped 30 December 2011 by changing sides of the date line
    {"CET-1CEST,M3.5.0,M10.5.0/3", false},
    {"<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", false},
    {"EST5EDT,M3.2.0/2,M11.1.0/2", false},
    {"NZST-12NZDT,M9.5.0,M4.1.0/3", false},
    {"<-03>3<-02>,M3.5.0/-2,M10.5.0/-1", false}, // negative rule times (RFC 8536)
    {"IST-5:30", false},
    {"UTC0", false},
    {"", false},                    // empty: UTC
    {"Nowhere/Atall", false},       // names nothing: UTC
    {"JST-9JDT,J1,J365/25", false}, // Julian days, a rule time past midnight
};

TEST(LocalTime, TableAgreesWithTheCLibraryInEveryZone) {
    for (const ZoneCase& c : kZones) {
        ScopedTimeZone tz(c.tz);
        const TimeZone zone = systemTimeZone();
        // From 1901 to 2242 (far past the last transition any file lists) in steps that
        // fall on every time of day, and each change of offset to the second.
        const std::int64_t from = c.hasFile ? -(std::int64_t(1) << 31) : 0;
        const std::int64_t to = std::int64_t(1) << 33;
        const std::int64_t step = 86400 * 3 + 3607;
        Libc before = libcLocal(from);
        for (std::int64_t t = from; t < to; t += step) {
            ASSERT_TRUE(sameAsLibc(zone, t)) << c.tz;
            const Libc now = libcLocal(t + step);
            if (now.t.offset == before.t.offset) {
                before = now;
                continue;
            }
            std::int64_t lo = t, hi = t + step; // the change lies in (lo, hi]
            while (hi - lo > 1) {
                const std::int64_t mid = lo + (hi - lo) / 2;
                (libcLocal(mid).t.offset == before.t.offset ? lo : hi) = mid;
            }
            for (const std::int64_t edge : {hi - 1, hi, hi + 1})
                ASSERT_TRUE(sameAsLibc(zone, edge)) << c.tz << " at a change";
            before = now;
        }
        for (const std::int64_t far :
             {std::int64_t(1) << 36, std::int64_t(1) << 40, (std::int64_t(1) << 40) + 15552000})
            ASSERT_TRUE(sameAsLibc(zone, far)) << c.tz << " far in the future";
        if (c.hasFile) {
            ASSERT_TRUE(sameAsLibc(zone, -(std::int64_t(1) << 40))) << c.tz << " far past";
        }
    }
}

TEST(LocalTime, ExtremeTimesGiveACalendarWithoutOverflow) {
    ScopedTimeZone tz("Australia/Lord_Howe");
    const TimeZone zone = systemTimeZone();
    for (const std::int64_t t :
         {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
          std::numeric_limits<std::int64_t>::min() + 1,
          std::numeric_limits<std::int64_t>::max() - 1}) {
        const LocalDateTime l = localDateTime(zone, t);
        EXPECT_GE(l.month, 1);
        EXPECT_LE(l.month, 12);
        EXPECT_EQ(toDosDateTime(t, zone), kNoDosDate);
        const UtcOfLocal back = utcOfLocal(zone, t);
        (void)back;
    }
}

std::int64_t local(int y, int mo, int d, int h, int mi, int s = 0) {
    return localClockSeconds({y, mo, d, h, mi, s, {}});
}

// The readings of a local clock back to UTC, where it repeats and where it skips.
TEST(LocalTime, ClockReadingsBackToUtc) {
    using Kind = UtcOfLocal::Kind;
    const struct {
        const char* tz;
        std::int64_t reading;
        Kind kind;
        std::int64_t earlier, later; // UTC
    } cases[] = {
        // New York: 2:00 EST becomes 3:00 EDT; 2:00 EDT becomes 1:00 EST.
        {"America/New_York", local(2026, 3, 8, 2, 30), Kind::Skipped,
         test::utcSeconds(2026, 3, 8, 7, 30), test::utcSeconds(2026, 3, 8, 7, 30)},
        {"America/New_York", local(2026, 11, 1, 1, 30), Kind::Repeated,
         test::utcSeconds(2026, 11, 1, 5, 30), test::utcSeconds(2026, 11, 1, 6, 30)},
        {"America/New_York", local(2026, 11, 1, 2, 0), Kind::Unique,
         test::utcSeconds(2026, 11, 1, 7, 0), test::utcSeconds(2026, 11, 1, 7, 0)},
        {"America/New_York", local(2026, 3, 8, 3, 0), Kind::Unique,
         test::utcSeconds(2026, 3, 8, 7, 0), test::utcSeconds(2026, 3, 8, 7, 0)},
        // Berlin: 2:00 CET becomes 3:00 CEST, 3:00 CEST becomes 2:00 CET.
        {"Europe/Berlin", local(2021, 3, 28, 2, 0), Kind::Skipped,
         test::utcSeconds(2021, 3, 28, 1, 0), test::utcSeconds(2021, 3, 28, 1, 0)},
        {"Europe/Berlin", local(2021, 10, 31, 2, 59, 58), Kind::Repeated,
         test::utcSeconds(2021, 10, 31, 0, 59, 58), test::utcSeconds(2021, 10, 31, 1, 59, 58)},
        // Lord Howe: half an hour, 2:00 to 2:30 in October, 2:00 back to 1:30 in April.
        {"Australia/Lord_Howe", local(2023, 10, 1, 2, 15), Kind::Skipped,
         test::utcSeconds(2023, 9, 30, 15, 45), test::utcSeconds(2023, 9, 30, 15, 45)},
        {"Australia/Lord_Howe", local(2023, 4, 2, 1, 45), Kind::Repeated,
         test::utcSeconds(2023, 4, 1, 14, 45), test::utcSeconds(2023, 4, 1, 15, 15)},
        {"Asia/Kolkata", local(2024, 6, 1, 12, 0), Kind::Unique,
         test::utcSeconds(2024, 6, 1, 6, 30), test::utcSeconds(2024, 6, 1, 6, 30)},
        // Long after the file's last transition, from its footer's rule.
        {"Europe/Berlin", local(2099, 10, 25, 2, 30), Kind::Repeated,
         test::utcSeconds(2099, 10, 25, 0, 30), test::utcSeconds(2099, 10, 25, 1, 30)},
        {"CET-1CEST,M3.5.0,M10.5.0/3", local(2030, 3, 31, 2, 30), Kind::Skipped,
         test::utcSeconds(2030, 3, 31, 1, 30), test::utcSeconds(2030, 3, 31, 1, 30)},
        {"UTC", local(1975, 1, 1, 0, 0), Kind::Unique, test::utcSeconds(1975, 1, 1),
         test::utcSeconds(1975, 1, 1)},
    };
    for (const auto& c : cases) {
        ScopedTimeZone tz(c.tz);
        const UtcOfLocal u = utcOfLocal(systemTimeZone(), c.reading);
        EXPECT_EQ(u.kind, c.kind) << c.tz << " " << c.reading;
        EXPECT_EQ(u.earlier, c.earlier) << c.tz << " " << c.reading;
        EXPECT_EQ(u.later, c.later) << c.tz << " " << c.reading;
    }
}

// Every reading that names one moment names the one mktime finds; a DOS date-time goes
// back to the moments it was made from.
TEST(LocalTime, UniqueReadingsAgreeWithMktimeAndDosDatesGoBack) {
    for (const char* name : {"Europe/Berlin", "Australia/Lord_Howe", "America/New_York"}) {
        ScopedTimeZone tz(name);
        const TimeZone zone = systemTimeZone();
        for (std::int64_t t = test::utcSeconds(1985, 1, 1); t < test::utcSeconds(2045, 1, 1);
             t += 86400 * 5 + 3 * 3600 + 58) {
            const LocalDateTime l = localDateTime(zone, t);
            const UtcOfLocal u = utcOfLocal(zone, localClockSeconds(l));
            ASSERT_TRUE(u.earlier == t || u.later == t) << name << " at " << t;
            if (u.kind == UtcOfLocal::Kind::Unique) {
                std::tm tm{};
                tm.tm_year = int(l.year) - 1900;
                tm.tm_mon = l.month - 1;
                tm.tm_mday = l.day;
                tm.tm_hour = l.hour;
                tm.tm_min = l.minute;
                tm.tm_sec = l.second;
                tm.tm_isdst = -1;
                ASSERT_EQ(std::int64_t(std::mktime(&tm)), t) << name;
            }
            const auto fromDos = dosToUtc(toDosDateTime(t, zone), zone);
            ASSERT_TRUE(fromDos.has_value());
            const std::int64_t even = t - ((l.second % 2 + 2) % 2);
            ASSERT_TRUE(fromDos->earlier == even || fromDos->later == even) << name << " " << t;
        }
    }
    EXPECT_FALSE(dosToUtc(kNoDosDate, TimeZone()).has_value());
}

// One table, many threads: no lock and the same dates on each.
TEST(LocalTime, ThreadsConvertWithOneTableAtOnce) {
    ScopedTimeZone tz("Europe/Berlin");
    const TimeZone zone = systemTimeZone();
    std::vector<std::int64_t> times;
    for (std::int64_t t = 315532800; t < 4102444800; t += 86400 * 7 + 1234)
        times.push_back(t);
    std::vector<DosDateTime> want;
    for (const std::int64_t t : times)
        want.push_back(test::libcDosDateTime(t));
    std::vector<std::vector<DosDateTime>> got(4);
    std::vector<std::thread> threads;
    for (auto& g : got)
        threads.emplace_back([&] {
            DosTimeConverter convert(zone);
            for (const std::int64_t t : times)
                g.push_back(convert(t));
        });
    for (std::thread& t : threads)
        t.join();
    for (const auto& g : got)
        EXPECT_EQ(g, want);
}

std::string zoneFile(const char* name) {
    std::ifstream in(std::string("/usr/share/zoneinfo/") + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The reader takes bytes from outside: cut short or damaged anywhere, a file is refused or
// read within its bounds, never past them.
TEST(TzifReader, RefusesOrBoundsEveryDamagedFile) {
    const std::string berlin = zoneFile("Europe/Berlin");
    ASSERT_GT(berlin.size(), 1000u);
    const auto whole = parseTzif(berlin);
    ASSERT_TRUE(whole.has_value());
    EXPECT_TRUE(whole->rule.has_value());
    EXPECT_GT(whole->transitions.size(), 100u);
    for (std::size_t n = 0; n < berlin.size(); ++n) {
        const auto cut = parseTzif(std::string_view(berlin).substr(0, n));
        // Only the footer may be lost to a cut.
        if (cut) {
            EXPECT_EQ(cut->transitions.size(), whole->transitions.size()) << n;
        }
    }
    std::mt19937 random(20270103);
    for (int round = 0; round < 3000; ++round) {
        std::string damaged = berlin;
        for (int k = 0; k < 4; ++k)
            damaged[random() % damaged.size()] = char(random());
        if (const auto table = parseTzif(damaged)) {
            for (std::size_t i = 1; i < table->transitions.size(); ++i)
                ASSERT_LT(table->transitions[i - 1].at, table->transitions[i].at);
            (void)localDateTime(TimeZone(*table), 1700000000);
        }
    }
    EXPECT_FALSE(parseTzif("TZif2").has_value());
    EXPECT_FALSE(parseTzif("").has_value());
    EXPECT_FALSE(
        parseTzif("not a zone file at all, but long enough for a header......").has_value());
}

TEST(TzifReader, PosixStringsAsTheCLibraryReadsThem) {
    const auto berlin = parsePosixTz("CET-1CEST,M3.5.0,M10.5.0/3");
    ASSERT_TRUE(berlin.has_value());
    EXPECT_EQ(berlin->standard.utcOffset, 3600);
    EXPECT_TRUE(berlin->hasDst);
    EXPECT_EQ(berlin->daylight.utcOffset, 7200);
    EXPECT_EQ(berlin->end.time, 3 * 3600);
    const auto india = parsePosixTz("IST-5:30");
    ASSERT_TRUE(india.has_value());
    EXPECT_EQ(india->standard.utcOffset, 5 * 3600 + 1800);
    EXPECT_FALSE(india->hasDst);
    for (const char* refused : {"", "X", "Europe/Berlin", "ABC", "<AB>5", "123"})
        EXPECT_FALSE(parsePosixTz(refused).has_value()) << refused;
}

// TZ naming a FIFO must not hold up the start; a directory or a huge file is no zone.
TEST(TzifReader, WhatIsNoRegularFileIsNoZone) {
    test::TempDir d;
    const std::string fifo = d.fifo("zone");
    const std::string dir = d.dir("sub");
    for (const std::string& path : {fifo, dir, d / "missing"}) {
        const TimeZone z = timeZoneFor(path);
        EXPECT_TRUE(z.table().transitions.empty()) << path;
        EXPECT_FALSE(z.table().rule.has_value()) << path;
        EXPECT_EQ(z.table().initial.utcOffset, 0) << path;
    }
}

} // namespace
} // namespace quillfen
