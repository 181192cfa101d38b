// The rules of the local time zone, read once from the system and handed to the logic as
// an immutable table, which converts times with it on any thread without a lock.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillfen {

struct ZoneOffset {
    std::int32_t utcOffset = 0; // seconds east of UTC
    bool dst = false;
    bool operator==(const ZoneOffset&) const = default;
};

// From `at` (seconds since 1970, UTC) on, until the next transition.
struct ZoneTransition {
    std::int64_t at = 0;
    ZoneOffset offset;
};

// A day of the year of a POSIX TZ rule, and the local time of day the change happens at
// (in the offset in force before it; may lie outside 0..24 hours).
struct ZoneRuleDay {
    enum class Kind : std::uint8_t {
        Julian,       // "Jn": 1..365, February 29 never counted
        ZeroBased,    // "n": 0..365
        MonthWeekDay, // "Mm.w.d": the w-th (5: last) weekday d (0 Sunday) of month m
    };
    Kind kind = Kind::ZeroBased;
    int day = 0;
    int month = 0;
    int week = 0;
    std::int32_t time = 7200;
};

// A POSIX TZ rule: standard time, and daylight saving time between two days of each year.
struct ZoneRule {
    ZoneOffset standard;
    bool hasDst = false;
    ZoneOffset daylight;
    ZoneRuleDay start; // daylight saving time begins (in standard time)
    ZoneRuleDay end;   // and ends (in daylight saving time)
};

struct TimeZoneTable {
    ZoneOffset initial;                      // before the first transition
    std::vector<ZoneTransition> transitions; // ascending by `at`
    // From the last transition on (or always, without transitions); none: the last
    // offset holds for ever.
    std::optional<ZoneRule> rule;
};

// A shared, immutable table; a default one is UTC.
class TimeZone {
public:
    TimeZone() : table_(utc()) {}
    explicit TimeZone(TimeZoneTable table)
        : table_(std::make_shared<const TimeZoneTable>(std::move(table))) {}
    const TimeZoneTable& table() const { return *table_; }

private:
    static const std::shared_ptr<const TimeZoneTable>& utc() {
        static const auto kUtc = std::make_shared<const TimeZoneTable>();
        return kUtc;
    }

    std::shared_ptr<const TimeZoneTable> table_;
};

// The zone a TZ value names, as the C library takes it: an absolute path of a TZif file,
// a name under TZDIR or /usr/share/zoneinfo (a leading ":" dropped), else a POSIX TZ
// string; none given (nullopt) is /etc/localtime; an empty value or one that names nothing
// is UTC.
TimeZone timeZoneFor(const std::optional<std::string>& tzValue);

// The zone in force now (the TZ environment variable), read anew at each call: the
// program calls it once at start-up, with the locale formats.
TimeZone systemTimeZone();

// The readers, for the platform and its tests. A TZif file (version 1 or later, its 64-bit
// part and footer where it has them); nothing when the bytes are no valid TZif data.
std::optional<TimeZoneTable> parseTzif(std::string_view bytes);
// A POSIX TZ string, as the C library reads it ("CET-1CEST,M3.5.0,M10.5.0/3", "UTC0");
// nothing when it does not start with a zone name and offset.
std::optional<ZoneRule> parsePosixTz(std::string_view text);

} // namespace quillfen
