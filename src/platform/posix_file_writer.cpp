#include "platform/file_writer.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace quillfen {

namespace {

std::error_code lastError() {
    return {errno, std::generic_category()};
}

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

// A link names the file the user means: write where it points.
std::string resolveTarget(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char buf[PATH_MAX];
        if (::realpath(path.c_str(), buf) != nullptr)
            return buf;
    }
    return path;
}

std::string temporaryName(const std::string& target) {
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    const std::size_t slash = target.rfind('/');
    const std::string dir =
        slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string suffix;
    for (int i = 0; i < 8; ++i)
        suffix += kDigits[rng() % 36];
    return dir + "." + base + ".qf-" + suffix;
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

std::error_code writeInPlace(const std::string& target, const ByteProducer& produce) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return lastError();
    std::error_code err = writeProduced(fd, produce);
    if (::close(fd) != 0 && !err)
        err = lastError();
    return err;
}

} // namespace

std::error_code writeFileReplacing(const std::string& path, std::string_view bytes) {
    return writeFileReplacingFrom(path, [&](const ByteSink& sink) { sink(bytes); });
}

std::error_code writeFileReplacingFrom(const std::string& path, const ByteProducer& produce) {
    if (path.empty())
        return std::make_error_code(std::errc::no_such_file_or_directory);
    const std::string target = resolveTarget(path);
    mode_t mode = 0666;
    struct stat st;
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists) {
        if (S_ISDIR(st.st_mode))
            return std::make_error_code(std::errc::is_a_directory);
        // A device or a pipe (/dev/null, /dev/stdout) is written to, never renamed over.
        if (!S_ISREG(st.st_mode))
            return writeInPlace(target, produce);
        mode = st.st_mode & 07777;
    }
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = temporaryName(target);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            return lastError();
    }
    if (fd < 0)
        return lastError();
    std::error_code err;
    try {
        err = writeProduced(fd, produce);
    } catch (...) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
    if (!err && ::fchmod(fd, exists ? mode : mode & ~processUmask()) != 0)
        err = lastError();
    if (!err && ::fsync(fd) != 0)
        err = lastError();
    if (::close(fd) != 0 && !err)
        err = lastError();
    if (!err && ::rename(temp.c_str(), target.c_str()) != 0)
        err = lastError();
    if (err)
        ::unlink(temp.c_str());
    return err;
}

std::error_code writeStandardOutputFrom(const ByteProducer& produce) {
    return writeProduced(STDOUT_FILENO, produce);
}

} // namespace quillfen
