#include "platform/file_writer.h"

#include "platform/posix_descriptor.h"
#include "platform/posix_error.h"
#include "platform/posix_temporary_name.h"
#include "platform/posix_write_behind.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace quillfen {

namespace {

using posix::lastError;

std::error_code writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return lastError();
        }
        bytes.remove_prefix(std::size_t(n));
    }
    return {};
}

// A link names the file the user means: follow the chain to the name it ends at, which
// need not exist yet (a dangling link is written at its target, as a shell would).
std::error_code resolveLinks(const std::string& path, std::string& out) {
    std::string p = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            out = p;
            return {};
        }
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(p.c_str(), buf, sizeof buf);
        if (n < 0)
            return lastError();
        if (std::size_t(n) == sizeof buf)
            return std::make_error_code(std::errc::filename_too_long);
        const std::string link(buf, std::size_t(n));
        const std::size_t slash = p.rfind('/');
        p = (!link.empty() && link.front() == '/') || slash == std::string::npos
                ? link
                : p.substr(0, slash + 1).append(link);
    }
    return std::make_error_code(std::errc::too_many_symbolic_link_levels);
}

// The descriptor a name like /dev/stdout, /dev/fd/N or /proc/self/fd/N stands for: the
// last link before the file lives in this process's own descriptor directory. Opening
// such a name anew would start a second open file at offset 0 and without O_APPEND (a
// `>> log` would be overwritten); following its link to a regular file would rename a
// new file over the one the shell opened.
std::optional<int> ownDescriptorNamed(const std::string& path) {
    std::string p = path;
    for (int hops = 0; hops < 40; ++hops) {
        const std::size_t slash = p.rfind('/');
        if (slash != std::string::npos) {
            const std::string dir = slash == 0 ? "/" : p.substr(0, slash);
            const std::string name = p.substr(slash + 1);
            char real[PATH_MAX];
            if (::realpath(dir.c_str(), real) != nullptr && !name.empty() &&
                name.find_first_not_of("0123456789") == std::string::npos && name.size() < 10 &&
                (std::string(real) == "/proc/self/fd" ||
                 std::string(real) == "/proc/" + std::to_string(::getpid()) + "/fd"))
                return std::stoi(name);
        }
        struct stat st;
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return std::nullopt;
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(p.c_str(), buf, sizeof buf);
        if (n < 0 || std::size_t(n) == sizeof buf)
            return std::nullopt;
        const std::string link(buf, std::size_t(n));
        p = (!link.empty() && link.front() == '/') || slash == std::string::npos
                ? link
                : p.substr(0, slash + 1).append(link);
    }
    return std::nullopt;
}

// The directory of the final name, held open so that every later step acts in the
// directory that was checked, and the name within it.
class TargetDirectory {
public:
    explicit TargetDirectory(const std::string& target) {
        const std::size_t slash = target.rfind('/');
        const std::string dir = slash == std::string::npos ? "." : target.substr(0, slash + 1);
        name_ = slash == std::string::npos ? target : target.substr(slash + 1);
        fd_ = posix::Fd(::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (fd_.get() < 0)
            error_ = lastError();
    }
    TargetDirectory(const TargetDirectory&) = delete;
    TargetDirectory& operator=(const TargetDirectory&) = delete;

    std::error_code error() const { return error_; }
    int fd() const { return fd_.get(); }
    const char* name() const { return name_.c_str(); }
    const std::string& nameText() const { return name_; }

private:
    posix::Fd fd_;
    std::string name_;
    std::error_code error_;
};

std::string temporaryName(const std::string& base) {
    // Within NAME_MAX however long the final name is. Appended piece by piece: GCC 12 takes
    // `"." + std::string&&` (an insert at the front) for an overlapping copy and warns with
    // -Wrestrict in a release build (GCC bug 105329), though nothing overlaps.
    std::string name = ".";
    name.append(base, 0, 200);
    name += ".qf-";
    name += posix::randomLetters(8);
    return name;
}

mode_t processUmask() {
    // umask can only be read by setting it; do that once, before any thread needs it.
    static const mode_t mask = [] {
        const mode_t m = ::umask(022);
        ::umask(m);
        return m;
    }();
    return mask;
}

// Feeds every piece to the descriptor until one write fails.
std::error_code writeProduced(int fd, const ByteProducer& produce) {
    std::error_code err;
    produce([&](std::string_view piece) {
        if (!err)
            err = writeAll(fd, piece);
    });
    return err;
}

// Into the existing file itself: for a device or a pipe, which is never renamed over, and
// for a file the user may write in a directory that takes no temporary file. `listed` is
// the regular file that was checked; a file found in its place instead is not touched.
std::error_code writeInPlace(int dirFd, const char* name, int flags, const ByteProducer& produce,
                             const struct stat* listed) {
    const int fd = ::openat(dirFd, name, O_WRONLY | O_NOCTTY | O_CLOEXEC | flags);
    if (fd < 0)
        return lastError();
    std::error_code err;
    if (listed != nullptr) {
        struct stat st;
        if (::fstat(fd, &st) != 0)
            err = lastError();
        else if (st.st_dev != listed->st_dev || st.st_ino != listed->st_ino)
            err = std::make_error_code(std::errc::operation_canceled);
        else if (::ftruncate(fd, 0) != 0)
            err = lastError();
    }
    if (!err)
        err = writeProduced(fd, produce);
    if (::close(fd) != 0 && !err)
        err = lastError();
    return err;
}

// The same for a replacement, whose data reaches the disk as it is written, so that the
// flush before its rename waits for the last few megabytes only, not for the whole report.
std::error_code writeProducedFlushing(int fd, const ByteProducer& produce) {
    constexpr std::uint64_t kWritebackStep = std::uint64_t(8) << 20;
    posix::WriteBehind behind(fd);
    std::error_code err;
    std::uint64_t written = 0, started = 0;
    produce([&](std::string_view piece) {
        if (err)
            return;
        err = writeAll(fd, piece);
        written += piece.size();
        if (!err && written - started >= kWritebackStep) {
            behind.wrote(started, written - started);
            started = written;
        }
    });
    return err;
}

} // namespace

std::error_code writeFileReplacing(const std::string& path, std::string_view bytes) {
    return writeFileReplacingFrom(path, [&](const ByteSink& sink) { sink(bytes); });
}

std::error_code writeFileReplacingFrom(const std::string& path, const ByteProducer& produce) {
    if (path.empty())
        return std::make_error_code(std::errc::no_such_file_or_directory);
    if (const std::optional<int> fd = ownDescriptorNamed(path)) {
        // Written through the descriptor itself, in its own mode and at its own offset.
        struct stat own;
        if (::fstat(*fd, &own) != 0)
            return lastError();
        if (S_ISDIR(own.st_mode))
            return std::make_error_code(std::errc::is_a_directory);
        return writeProduced(*fd, produce);
    }
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return std::make_error_code(std::errc::is_a_directory);
        // A device or a pipe (/dev/null, /dev/stdout) is written to, never renamed over.
        if (!S_ISREG(st.st_mode))
            return writeInPlace(AT_FDCWD, path.c_str(), 0, produce, nullptr);
    }
    std::string target;
    if (const std::error_code err = resolveLinks(path, target))
        return err;
    const TargetDirectory dir(target);
    if (dir.error())
        return dir.error();
    if (dir.nameText().empty())
        return std::make_error_code(std::errc::no_such_file_or_directory);

    bool exists = false;
    mode_t mode = 0666;
    if (::fstatat(dir.fd(), dir.name(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        exists = true;
        if (S_ISDIR(st.st_mode))
            return std::make_error_code(std::errc::is_a_directory);
        // Anything else put there since the name was looked at is not written: a link
        // could lead anywhere.
        if (!S_ISREG(st.st_mode))
            return std::make_error_code(std::errc::operation_canceled);
        // A file the user may not write is not replaced, even where the directory would
        // let a rename put another file in its place.
        if (::faccessat(dir.fd(), dir.name(), W_OK, AT_EACCESS) != 0)
            return lastError();
        mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        return lastError();
    }

    std::string temp;
    const int fd = posix::createTemporaryFile(
        dir.fd(), 0600, [&] { return temporaryName(dir.nameText()); }, temp);
    if (fd < 0) {
        // No temporary file here, but the file itself may be written.
        if (exists && (errno == EACCES || errno == EPERM))
            return writeInPlace(dir.fd(), dir.name(), O_NOFOLLOW, produce, &st);
        return lastError();
    }
    std::error_code err;
    try {
        err = writeProducedFlushing(fd, produce);
    } catch (...) {
        ::close(fd);
        ::unlinkat(dir.fd(), temp.c_str(), 0);
        throw;
    }
    // The replacement keeps the owner and group where the user may give them (root may);
    // before the mode, which a change of owner would clear of its set-id bits.
    if (!err && exists && (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) &&
        ::fchown(fd, st.st_uid, st.st_gid) != 0) {
        // Not allowed: the report is the user's own file from now on.
    }
    if (!err && ::fchmod(fd, exists ? mode : mode & ~processUmask()) != 0)
        err = lastError();
    if (!err && ::fsync(fd) != 0)
        err = lastError();
    if (::close(fd) != 0 && !err)
        err = lastError();
    if (!err && ::renameat(dir.fd(), temp.c_str(), dir.fd(), dir.name()) != 0)
        err = lastError();
    if (err)
        ::unlinkat(dir.fd(), temp.c_str(), 0);
    return err;
}

std::error_code writeStandardOutputFrom(const ByteProducer& produce) {
    return writeProduced(STDOUT_FILENO, produce);
}

} // namespace quillfen
