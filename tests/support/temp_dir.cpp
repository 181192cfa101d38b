/*
 * Builds files, links and times on disk for tests, and converts calendar times to compare them
 * with. The creating methods join a name to the directory made by the constructor, throw when a
 * system call fails, and return the full path; the destructor removes the whole tree. Local
 * conversions depend on the process-wide TZ, which a scoped object replaces and later restores.
 */
#include "support/temp_dir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace quillfen::test {

namespace {

void check(bool ok, const std::string& what) {
    if (!ok)
        throw std::runtime_error(what + ": " + std::strerror(errno));
}

void setTimes(const std::string& path, std::int64_t mtime, bool followLink = true) {
    timespec times[2];
    times[0].tv_sec = mtime;
    times[0].tv_nsec = 0;
    times[1] = times[0];
    check(::utimensat(AT_FDCWD, path.c_str(), times, followLink ? 0 : AT_SYMLINK_NOFOLLOW) == 0,
          "utimensat " + path);
}

} // namespace

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp. mkdtemp overwrites the X's in place, so this
    // string becomes the real path.
    std::string templ = std::string(base && *base ? base : "/tmp") + "/quillfen-test-XXXXXX";
    check(::mkdtemp(templ.data()) != nullptr, "mkdtemp");
    path_ = templ;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Permission bits set by a test must not keep the fixture from going.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // The iterator opens a directory only when it is incremented, so restoring owner access
        // here comes in time for the descent. Symlinks are left out because chmod would follow
        // them and change their target.
        if (it->is_directory(ec) && !it->is_symlink(ec))
            ::chmod(it->path().c_str(), 0700);
    }
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::file(const std::string& name, const std::string& content, std::int64_t mtime,
                          unsigned mode) const {
    const std::string p = *this / name;
    // Opened as 0600 so the content can be written even when the requested mode is read-only; the
    // later chmod sets that mode exactly, untouched by the umask.
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    check(fd >= 0, "create " + p);
    check(::write(fd, content.data(), content.size()) == ssize_t(content.size()), "write " + p);
    check(::close(fd) == 0, "close " + p);
    check(::chmod(p.c_str(), mode) == 0, "chmod " + p);
    // Times go last, since writing would move the modification time again.
    setTimes(p, mtime);
    return p;
}

std::string TempDir::sparse(const std::string& name, std::uint64_t size, std::int64_t mtime) const {
    const std::string p = *this / name;
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    check(fd >= 0, "create " + p);
    check(::ftruncate(fd, off_t(size)) == 0, "ftruncate " + p);
    check(::close(fd) == 0, "close " + p);
    setTimes(p, mtime);
    return p;
}

std::string TempDir::dir(const std::string& name) const {
    const std::string p = *this / name;
    check(::mkdir(p.c_str(), 0755) == 0, "mkdir " + p);
    return p;
}

std::string TempDir::link(const std::string& name, const std::string& target) const {
    const std::string p = *this / name;
    check(::symlink(target.c_str(), p.c_str()) == 0, "symlink " + p);
    return p;
}

std::string TempDir::fifo(const std::string& name) const {
    const std::string p = *this / name;
    check(::mkfifo(p.c_str(), 0644) == 0, "mkfifo " + p);
    return p;
}

namespace {

std::tm calendarTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // A negative value lets mktime work out whether daylight saving time applies.
    tm.tm_isdst = -1;
    return tm;
}

} // namespace

std::int64_t localTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm = calendarTime(year, month, day, hour, minute, second);
    return static_cast<std::int64_t>(std::mktime(&tm));
}

std::uint32_t libcDosDateTime(std::int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    if (::localtime_r(&t, &tm) == nullptr)
        return 0;
    const int year = tm.tm_year + 1900;
    // The year has seven bits counted from 1980, so 2107 is the last that fits. Zero cannot be a
    // real result, as month and day start at 1.
    if (year < 1980 || year > 2107)
        return 0;
    // A leap second of 60 would halve to 30; 58 gives 29, the largest value a normal minute
    // yields.
    const int second = tm.tm_sec > 59 ? 58 : tm.tm_sec;
    const std::uint32_t date = (std::uint32_t(year - 1980) << 9) |
                               (std::uint32_t(tm.tm_mon + 1) << 5) | std::uint32_t(tm.tm_mday);
    const std::uint32_t time = (std::uint32_t(tm.tm_hour) << 11) | (std::uint32_t(tm.tm_min) << 5) |
                               std::uint32_t(second / 2);
    // Midnight on 1 January 2000 gives date 20 << 9 | 1 << 5 | 1 = 0x2821 and time 0, so
    // 0x28210000.
    return (date << 16) | time;
}

std::int64_t utcSeconds(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm = calendarTime(year, month, day, hour, minute, second);
    return static_cast<std::int64_t>(::timegm(&tm));
}

ScopedTimeZone::ScopedTimeZone(const char* tz) {
    if (const char* old = std::getenv("TZ")) {
        // Keeps an unset TZ apart from an empty one, so the destructor knows whether to unset it.
        had_ = true;
        old_ = old;
    }
    ::setenv("TZ", tz, 1);
    ::tzset();
}

ScopedTimeZone::~ScopedTimeZone() {
    if (had_)
        ::setenv("TZ", old_.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

} // namespace quillfen::test
