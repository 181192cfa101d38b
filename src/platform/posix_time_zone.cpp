#include "platform/time_zone.h"

#include "platform/posix_regular_file.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillfen {

namespace {

// Far more than any zone needs (the largest are a few kilobytes).
constexpr std::size_t kMaxZoneFileBytes = std::size_t(1) << 20;

// A regular file's bytes; nothing for anything else (a FIFO named in TZ must not hang
// the start).
std::optional<std::string> readZoneFile(const std::string& path) {
    std::string bytes;
    if (posix::readSmallRegularFile(path, kMaxZoneFileBytes, bytes))
        return std::nullopt;
    return bytes;
}

std::string zoneDirectory() {
    const char* dir = std::getenv("TZDIR");
    return dir != nullptr && *dir != '\0' ? dir : "/usr/share/zoneinfo";
}

constexpr const char* kDefaultZoneFile = "/etc/localtime";

} // namespace

TimeZone timeZoneFor(const std::optional<std::string>& tzValue) {
    // As the C library reads TZ: an empty value is UTC's file, a leading ':' is dropped.
    std::string name = !tzValue ? kDefaultZoneFile : tzValue->empty() ? "Universal" : *tzValue;
    if (name[0] == ':')
        name.erase(0, 1);
    if (!name.empty()) {
        const std::string path = name[0] == '/' ? name : zoneDirectory() + "/" + name;
        if (const auto bytes = readZoneFile(path))
            if (auto table = parseTzif(*bytes))
                return TimeZone(std::move(*table));
    }
    if (!tzValue || name.empty() || name == kDefaultZoneFile)
        return TimeZone();
    if (const auto rule = parsePosixTz(name)) {
        TimeZoneTable table;
        table.initial = rule->standard;
        table.rule = *rule;
        return TimeZone(std::move(table));
    }
    return TimeZone();
}

TimeZone systemTimeZone() {
    const char* tz = std::getenv("TZ");
    return timeZoneFor(tz != nullptr ? std::optional<std::string>(tz) : std::nullopt);
}

} // namespace quillfen
