#include "compare/local_time.h"

#include <algorithm>

namespace quillfen {

namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
// Times are held this far inside the 64-bit range, so that adding an offset (at most a
// week) or working out a year's changes never overflows; such times have no calendar
// anyone keeps files in.
constexpr std::int64_t kLimit = std::int64_t(1) << 59;

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return q - ((a % b != 0) && ((a < 0) != (b < 0)));
}

bool isLeap(std::int64_t y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(std::int64_t y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

std::int64_t yearOf(std::int64_t utc) {
    std::int64_t y;
    int m, d;
    civilFromDays(floorDiv(utc, kDay), y, m, d);
    return y;
}

// When a rule's day comes in `year`, in UTC, given the offset in force before it.
std::int64_t changeAt(const ZoneRuleDay& r, std::int64_t year, std::int32_t offsetBefore) {
    std::int64_t days = daysFromCivil(year, 1, 1);
    switch (r.kind) {
    case ZoneRuleDay::Kind::Julian:
        days += r.day - 1 + (r.day >= 60 && isLeap(year) ? 1 : 0);
        break;
    case ZoneRuleDay::Kind::ZeroBased:
        days += r.day;
        break;
    case ZoneRuleDay::Kind::MonthWeekDay: {
        const std::int64_t first = daysFromCivil(year, r.month, 1);
        const int weekday = int(((first + 4) % 7 + 7) % 7); // 1970-01-01 was a Thursday
        int d = r.day - weekday;
        if (d < 0)
            d += 7;
        // Week 5 is the last such weekday of the month.
        for (int w = 1; w < r.week && d + 7 < daysInMonth(year, r.month); ++w)
            d += 7;
        days = first + d;
        break;
    }
    }
    return days * kDay + r.time - offsetBefore;
}

// The rule's offset at `utc`. Which changes apply is decided by the UTC year of the time
// (as the C library decides it); the span stays inside that year.
OffsetSpan ruleSpan(const ZoneRule& rule, std::int64_t utc) {
    if (!rule.hasDst)
        return {rule.standard, kMin, kMax};
    const std::int64_t year = yearOf(utc);
    const std::int64_t yearStart = daysFromCivil(year, 1, 1) * kDay;
    const std::int64_t yearEnd = daysFromCivil(year + 1, 1, 1) * kDay;
    const std::int64_t start = changeAt(rule.start, year, rule.standard.utcOffset);
    const std::int64_t end = changeAt(rule.end, year, rule.daylight.utcOffset);
    OffsetSpan s;
    if (start <= end) {
        // Daylight saving time within the year (the northern hemisphere).
        if (utc < start)
            s = {rule.standard, kMin, start};
        else if (utc < end)
            s = {rule.daylight, start, end};
        else
            s = {rule.standard, end, kMax};
    } else {
        // Daylight saving time across the new year (the southern hemisphere).
        if (utc < end)
            s = {rule.daylight, kMin, end};
        else if (utc < start)
            s = {rule.standard, end, start};
        else
            s = {rule.daylight, start, kMax};
    }
    s.from = std::max(s.from, yearStart);
    s.to = std::min(s.to, yearEnd);
    return s;
}

} // namespace

std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
    y -= m <= 2;
    const std::int64_t era = floorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(std::int64_t z, std::int64_t& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = floorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2);
}

OffsetSpan offsetSpanAt(const TimeZoneTable& zone, std::int64_t utc) {
    // Times beyond the limit keep the offset of the limit.
    if (utc < -kLimit)
        return {offsetSpanAt(zone, -kLimit).offset, kMin, -kLimit};
    if (utc > kLimit)
        return {offsetSpanAt(zone, kLimit).offset, kLimit + 1, kMax};
    const std::int64_t t = utc;
    OffsetSpan s;
    const auto& tr = zone.transitions;
    if (tr.empty()) {
        s = zone.rule ? ruleSpan(*zone.rule, t) : OffsetSpan{zone.initial, kMin, kMax};
    } else if (t < tr.front().at) {
        s = {zone.initial, kMin, tr.front().at};
    } else {
        const auto next =
            std::upper_bound(tr.begin(), tr.end(), t,
                             [](std::int64_t v, const ZoneTransition& z) { return v < z.at; });
        const auto& in = *(next - 1);
        if (next == tr.end() && zone.rule) {
            s = ruleSpan(*zone.rule, t);
            s.from = std::max(s.from, in.at);
        } else {
            s = {in.offset, in.at, next == tr.end() ? kMax : next->at};
        }
    }
    s.from = std::max(s.from, -kLimit);
    s.to = std::min(s.to, kLimit + 1);
    return s;
}

LocalDateTime localDateTime(std::int64_t utc, ZoneOffset offset) {
    const std::int64_t local = std::clamp(utc, -kLimit, kLimit) + offset.utcOffset;
    const std::int64_t days = floorDiv(local, kDay);
    const std::int64_t secs = local - days * kDay;
    LocalDateTime t;
    civilFromDays(days, t.year, t.month, t.day);
    t.hour = int(secs / 3600);
    t.minute = int(secs / 60 % 60);
    t.second = int(secs % 60);
    t.offset = offset;
    return t;
}

LocalDateTime localDateTime(const TimeZone& zone, std::int64_t utc) {
    return localDateTime(utc, offsetSpanAt(zone.table(), utc).offset);
}

std::int64_t localClockSeconds(const LocalDateTime& t) {
    return daysFromCivil(t.year, t.month, t.day) * kDay + std::int64_t(t.hour) * 3600 +
           std::int64_t(t.minute) * 60 + t.second;
}

UtcOfLocal utcOfLocal(const TimeZone& zone, std::int64_t localSeconds) {
    // Every offset is within a week of UTC: the moments a reading can mean lie in the spans
    // from a week before it to a week after it.
    constexpr std::int64_t kWeek = 7 * kDay;
    const std::int64_t local = std::clamp(localSeconds, -kLimit + kWeek, kLimit - kWeek);
    std::int64_t found[2] = {0, 0};
    int count = 0;
    std::int32_t offsetBefore = 0;
    bool haveBefore = false;
    OffsetSpan s = offsetSpanAt(zone.table(), local - kWeek);
    for (int guard = 0; guard < 64; ++guard) {
        const std::int64_t u = local - s.offset.utcOffset;
        if (s.holds(u)) {
            if (count < 2)
                found[count] = u;
            else
                found[1] = u;
            ++count;
        }
        // The last span that had begun, on its own clock, by the reading.
        if (s.from == kMin || s.from + s.offset.utcOffset <= local) {
            offsetBefore = s.offset.utcOffset;
            haveBefore = true;
        }
        if (s.to == kMax || s.to > local + kWeek)
            break;
        s = offsetSpanAt(zone.table(), s.to);
    }
    if (count == 1)
        return {UtcOfLocal::Kind::Unique, found[0], found[0]};
    if (count >= 2)
        return {UtcOfLocal::Kind::Repeated, found[0], found[1]};
    const std::int64_t u = local - (haveBefore ? offsetBefore : 0);
    return {UtcOfLocal::Kind::Skipped, u, u};
}

} // namespace quillfen
