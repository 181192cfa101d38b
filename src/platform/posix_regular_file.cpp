/*
 * Opens a path and judges the open descriptor rather than the name, so the file checked is the
 * file read. The whole-file reader builds on that and applies its limit both to the reported size
 * and to the bytes that arrive.
 */
#include "platform/posix_regular_file.h"

#include "platform/posix_error.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace quillfen::posix {

std::error_code openRegularFile(const std::string& path, Fd& fd, struct stat& st) {
    // A terminal at this path must not become the controlling one before the type check below
    // turns it away.
    fd = Fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0)
        return lastError();
    if (::fstat(fd.get(), &st) != 0)
        return lastError();
    if (S_ISDIR(st.st_mode))
        return std::make_error_code(std::errc::is_a_directory);
    if (!S_ISREG(st.st_mode))
        return std::make_error_code(std::errc::invalid_argument);
    return {};
}

std::error_code readSmallRegularFile(const std::string& path, std::size_t limit,
                                     std::string& bytes) {
    bytes.clear();
    Fd fd;
    struct stat st {};
    if (const std::error_code err = openRegularFile(path, fd, st))
        return err;
    if (std::size_t(st.st_size) > limit)
        return std::make_error_code(std::errc::file_too_large);
    // On a failure from here on `bytes` keeps what was read so far.
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return lastError();
        if (n == 0)
            return {};
        bytes.append(buffer, std::size_t(n));
        if (bytes.size() > limit) // grown since it was looked at
            return std::make_error_code(std::errc::file_too_large);
    }
}

} // namespace quillfen::posix
