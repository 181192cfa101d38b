// Reading TZif files and POSIX TZ strings into time zone tables. Both come from outside
// the program: every count and index is checked against the bytes there are.
#include "platform/time_zone.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace quillfen {

namespace {

class Bytes {
public:
    explicit Bytes(std::string_view data) : data_(data) {}
    bool has(std::uint64_t n) const { return n <= data_.size() - pos_; }
    std::size_t pos() const { return pos_; }
    void skip(std::size_t n) { pos_ += n; }
    std::uint8_t u8() { return static_cast<std::uint8_t>(data_[pos_++]); }
    std::uint32_t u32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = (v << 8) | u8();
        return v;
    }
    std::int64_t i64() {
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i)
            v = (v << 8) | u8();
        return static_cast<std::int64_t>(v);
    }
    std::string_view rest() const { return data_.substr(pos_); }

private:
    std::string_view data_;
    std::size_t pos_ = 0;
};

struct Header {
    char version = 0;
    std::uint32_t isutcnt = 0, isstdcnt = 0, leapcnt = 0, timecnt = 0, typecnt = 0, charcnt = 0;
};

std::optional<Header> readHeader(Bytes& in) {
    if (!in.has(44) || in.rest().substr(0, 4) != "TZif")
        return std::nullopt;
    in.skip(4);
    Header h;
    h.version = static_cast<char>(in.u8());
    in.skip(15);
    h.isutcnt = in.u32();
    h.isstdcnt = in.u32();
    h.leapcnt = in.u32();
    h.timecnt = in.u32();
    h.typecnt = in.u32();
    h.charcnt = in.u32();
    // A file must describe at least one local time type; the indicator counts are 0 or
    // one per type.
    if (h.typecnt == 0 || (h.isutcnt != 0 && h.isutcnt != h.typecnt) ||
        (h.isstdcnt != 0 && h.isstdcnt != h.typecnt))
        return std::nullopt;
    return h;
}

std::uint64_t dataSize(const Header& h, std::uint64_t timeSize) {
    return std::uint64_t(h.timecnt) * (timeSize + 1) + std::uint64_t(h.typecnt) * 6 + h.charcnt +
           std::uint64_t(h.leapcnt) * (timeSize + 4) + h.isstdcnt + h.isutcnt;
}

// The data block after `h`, read with times of `timeSize` bytes.
std::optional<TimeZoneTable> readData(Bytes& in, const Header& h, int timeSize) {
    if (!in.has(dataSize(h, std::uint64_t(timeSize))))
        return std::nullopt;
    std::vector<std::int64_t> times(h.timecnt);
    for (std::int64_t& t : times)
        t = timeSize == 8 ? in.i64() : std::int64_t(static_cast<std::int32_t>(in.u32()));
    std::vector<std::uint8_t> indices(h.timecnt);
    for (std::uint8_t& i : indices)
        i = in.u8();
    std::vector<ZoneOffset> types(h.typecnt);
    for (ZoneOffset& type : types) {
        const auto offset = static_cast<std::int32_t>(in.u32());
        const std::uint8_t dst = in.u8();
        in.u8(); // the abbreviation, which nothing here shows
        // Beyond a week the offset is no clock anyone keeps, and the arithmetic of the
        // converters stays far from overflow.
        if (offset < -7 * 86400 || offset > 7 * 86400 || dst > 1)
            return std::nullopt;
        type = {offset, dst == 1};
    }
    in.skip(h.charcnt + std::size_t(h.leapcnt) * std::size_t(timeSize + 4) + h.isstdcnt +
            h.isutcnt);

    TimeZoneTable table;
    // Before the first transition: the first standard time type, as the C library takes it.
    const auto standard =
        std::find_if(types.begin(), types.end(), [](const ZoneOffset& t) { return !t.dst; });
    table.initial = standard != types.end() ? *standard : types.front();
    table.transitions.reserve(times.size());
    for (std::size_t i = 0; i < times.size(); ++i) {
        if (indices[i] >= types.size() || (i > 0 && times[i] <= times[i - 1]))
            return std::nullopt;
        table.transitions.push_back({times[i], types[indices[i]]});
    }
    return table;
}

// POSIX TZ strings, following the C library's reading of them.
class TzText {
public:
    explicit TzText(std::string_view text) : s_(text) {}
    bool atEnd() const { return i_ >= s_.size(); }
    std::string_view remaining() const { return s_.substr(std::min(i_, s_.size())); }
    char peek() const { return atEnd() ? '\0' : s_[i_]; }
    void next() { ++i_; }
    bool take(char c) {
        if (peek() != c)
            return false;
        next();
        return true;
    }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

    // "EST" (three letters or more) or "<+0530>".
    bool name() {
        std::size_t j = i_;
        while (j < s_.size() && isAlpha(s_[j]))
            ++j;
        if (j - i_ >= 3) {
            i_ = j;
            return true;
        }
        if (peek() != '<')
            return false;
        j = i_ + 1;
        while (j < s_.size() && (isAlpha(s_[j]) || isDigit(s_[j]) || s_[j] == '+' || s_[j] == '-'))
            ++j;
        if (j >= s_.size() || s_[j] != '>' || j - (i_ + 1) < 3)
            return false;
        i_ = j + 1;
        return true;
    }
    // Digits, at most a few (more would only overflow).
    std::optional<long> number() {
        if (!isDigit(peek()))
            return std::nullopt;
        long v = 0;
        while (isDigit(peek())) {
            v = std::min(v * 10 + (peek() - '0'), 100000L);
            next();
        }
        return v;
    }
    // hh[:mm[:ss]] as seconds, the hours capped at `maxHours`, the rest at 59.
    std::optional<long> clock(long maxHours) {
        const auto h = number();
        if (!h)
            return std::nullopt;
        long mm = 0, ss = 0;
        if (peek() == ':') {
            next();
            mm = number().value_or(0);
            if (peek() == ':') {
                next();
                ss = number().value_or(0);
            }
        }
        return std::min(*h, maxHours) * 3600 + std::min(mm, 59L) * 60 + std::min(ss, 59L);
    }
    // A signed clock; POSIX offsets count west of UTC, the result east.
    std::optional<std::int32_t> offset() {
        long sign = -1;
        if (peek() == '+' || peek() == '-') {
            sign = peek() == '-' ? 1 : -1;
            next();
        }
        const auto c = clock(24);
        if (!c)
            return std::nullopt;
        return static_cast<std::int32_t>(sign * *c);
    }
    std::optional<ZoneRuleDay> day() {
        take(','); // early POSIX printings wrote the rule without it
        ZoneRuleDay d;
        if (peek() == 'M') {
            next();
            d.kind = ZoneRuleDay::Kind::MonthWeekDay;
            const auto m = number();
            if (!m || *m < 1 || *m > 12 || !take('.'))
                return std::nullopt;
            const auto w = number();
            if (!w || *w < 1 || *w > 5 || !take('.'))
                return std::nullopt;
            const auto wd = number();
            if (!wd || *wd > 6)
                return std::nullopt;
            d.month = int(*m);
            d.week = int(*w);
            d.day = int(*wd);
        } else if (peek() == 'J' || isDigit(peek())) {
            d.kind = take('J') ? ZoneRuleDay::Kind::Julian : ZoneRuleDay::Kind::ZeroBased;
            const auto n = number();
            if (!n || *n > 365 || (d.kind == ZoneRuleDay::Kind::Julian && *n == 0))
                return std::nullopt;
            d.day = int(*n);
        } else {
            return std::nullopt;
        }
        if (take('/')) {
            const bool negative = take('-');
            if (!negative)
                take('+');
            const auto c = clock(167); // RFC 8536 allows -167 to 167 hours
            if (!c)
                return std::nullopt;
            d.time = static_cast<std::int32_t>(negative ? -*c : *c);
        }
        return d;
    }

private:
    std::string_view s_;
    std::size_t i_ = 0;
};

ZoneRuleDay usDay(int month, int week) {
    ZoneRuleDay d;
    d.kind = ZoneRuleDay::Kind::MonthWeekDay;
    d.month = month;
    d.week = week;
    return d;
}

} // namespace

std::optional<ZoneRule> parsePosixTz(std::string_view text) {
    TzText tz(text);
    ZoneRule rule;
    if (!tz.name())
        return std::nullopt;
    const auto standard = tz.offset();
    if (!standard)
        return std::nullopt;
    rule.standard = {*standard, false};
    if (tz.atEnd() || !tz.name())
        return rule; // no daylight saving time
    rule.daylight = {tz.offset().value_or(*standard + 3600), true};
    if (tz.atEnd() || tz.remaining() == ",") {
        // No rule: the C library's own default, the United States' rule since 2007.
        rule.hasDst = true;
        rule.start = usDay(3, 2);
        rule.end = usDay(11, 1);
        return rule;
    }
    const auto start = tz.day();
    const auto end = start ? tz.day() : std::nullopt;
    if (!start || !end)
        return rule; // a rule that cannot be read: standard time all year
    rule.hasDst = true;
    rule.start = *start;
    rule.end = *end;
    return rule;
}

std::optional<TimeZoneTable> parseTzif(std::string_view bytes) {
    Bytes in(bytes);
    const auto first = readHeader(in);
    if (!first)
        return std::nullopt;
    if (first->version == 0)
        return readData(in, *first, 4);
    // Version 2 and later repeat the data with 64-bit times, then the footer.
    if (!in.has(dataSize(*first, 4)))
        return std::nullopt;
    in.skip(std::size_t(dataSize(*first, 4)));
    const auto second = readHeader(in);
    if (!second)
        return std::nullopt;
    auto table = readData(in, *second, 8);
    if (!table)
        return std::nullopt;
    const std::string_view rest = in.rest();
    if (rest.size() >= 2 && rest[0] == '\n') {
        const std::size_t end = rest.find('\n', 1);
        if (end != std::string_view::npos && end > 1)
            table->rule = parsePosixTz(rest.substr(1, end - 1));
    }
    // Without transitions the file's one time type holds throughout, as the C library
    // takes it.
    if (table->transitions.empty())
        table->rule.reset();
    return table;
}

} // namespace quillfen
