#include "platform/time_zone.h"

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
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    std::optional<std::string> bytes;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        std::string data;
        char buf[8192];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                if (n == 0)
                    bytes = std::move(data);
                break;
            }
            data.append(buf, std::size_t(n));
            if (data.size() > kMaxZoneFileBytes)
                break;
        }
    }
    ::close(fd);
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
