/*
 * Owns one read-only POSIX descriptor: opening keeps it only for a regular file, reads continue
 * from its current offset, and closing returns the object to its unopened state, ready for another
 * open.
 */
#include "inspect/regular_file.h"

#include "platform/posix_error.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillfen {

using posix::lastError;

RegularFile::~RegularFile() {
    close();
}

void RegularFile::close() {
    if (fd_ >= 0)
        ::close(fd_);
    // Without this reset a second close(), such as the destructor's, could close a descriptor
    // number the system has since reused.
    fd_ = -1;
    size_ = 0;
}

std::error_code RegularFile::open(const std::string& path) {
    close();
    // Non-blocking so that a FIFO put in the file's place cannot hang the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return lastError();
    // Stored before the checks so that close() releases it when one of them fails.
    fd_ = fd;
    struct stat st {};
    std::error_code error;
    if (::fstat(fd_, &st) != 0)
        error = lastError();
    else if (S_ISDIR(st.st_mode))
        error = std::make_error_code(std::errc::is_a_directory);
    else if (!S_ISREG(st.st_mode))
        error = std::make_error_code(std::errc::invalid_argument);
    if (error) {
        close();
        return error;
    }
    size_ = static_cast<std::uint64_t>(st.st_size);
    return {};
}

std::error_code RegularFile::readFull(void* out, std::size_t count, std::size_t& got) {
    got = 0;
    auto* p = static_cast<unsigned char*>(out);
    while (got < count) {
        // One read may return fewer bytes than asked, so the loop continues after the bytes
        // already in; only zero means the end.
        const ssize_t n = ::read(fd_, p + got, count - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return lastError();
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return {};
}

} // namespace quillfen
