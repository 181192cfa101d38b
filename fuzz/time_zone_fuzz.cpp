// Fuzz target: a TZif file or a POSIX TZ string, as TZ may name or hold them, read into a
// table and converted with. The table's transitions must come out in order, and local
// time back and forth must not overflow or leave the calendar.
#include "compare/local_time.h"
#include "platform/time_zone.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void convertWith(const quillfen::TimeZone& zone) {
    for (const std::int64_t t : {std::int64_t(-1) << 62, std::int64_t(-2208988800), std::int64_t(0),
                                 std::int64_t(1700000000), std::int64_t(4102444800),
                                 std::int64_t(1) << 40, std::int64_t(1) << 62}) {
        const quillfen::LocalDateTime l = quillfen::localDateTime(zone, t);
        if (l.month < 1 || l.month > 12 || l.day < 1 || l.day > 31 || l.hour > 23 ||
            l.minute > 59 || l.second > 59)
            __builtin_trap();
        quillfen::utcOfLocal(zone, quillfen::localClockSeconds(l));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (auto table = quillfen::parseTzif(bytes)) {
        for (std::size_t i = 1; i < table->transitions.size(); ++i)
            if (table->transitions[i - 1].at >= table->transitions[i].at)
                __builtin_trap();
        convertWith(quillfen::TimeZone(std::move(*table)));
    }
    if (const auto rule = quillfen::parsePosixTz(bytes)) {
        quillfen::TimeZoneTable table;
        table.initial = rule->standard;
        table.rule = *rule;
        convertWith(quillfen::TimeZone(std::move(table)));
    }
    return 0;
}
