#include "inspect/crc.h"

#include <isa-l/crc.h>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace quillfen {

void UpdateCRC(const void* buffer, std::uint16_t count, std::uint32_t& crc) {
    // ISA-L keeps its running value inverted, the table loop does not.
    crc = ~crc32_gzip_refl(~crc, static_cast<const unsigned char*>(buffer), count);
}

void updateCrcByTable(const void* buffer, std::size_t count, std::uint32_t& crc) {
    const auto* p = static_cast<const unsigned char*>(buffer);
    for (std::size_t i = 0; i < count; ++i)
        crc = kCrcTable[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
}

namespace {

class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

std::error_code lastError() {
    return {errno, std::generic_category()};
}

} // namespace

std::error_code GetFileCRC(const std::string& fileName, std::uint32_t& crc,
                           const CrcProgress& progress) {
    crc = 0;
    // Non-blocking so that a FIFO put in the file's place cannot hang the open.
    FileHandle file(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0)
        return lastError();
    struct stat st {};
    if (::fstat(file.get(), &st) != 0)
        return lastError();
    if (S_ISDIR(st.st_mode))
        return std::make_error_code(std::errc::is_a_directory);
    if (!S_ISREG(st.st_mode)) // a device or FIFO may never end
        return std::make_error_code(std::errc::invalid_argument);
    ::posix_fadvise(file.get(), 0, 0, POSIX_FADV_SEQUENTIAL);

    const auto buffer = std::make_unique_for_overwrite<unsigned char[]>(kCrcBlockSize);
    std::uint32_t running = 0xFFFFFFFFu;
    std::uint64_t total = 0;
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer.get(), kCrcBlockSize);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return lastError();
        }
        if (got == 0)
            break;
        UpdateCRC(buffer.get(), static_cast<std::uint16_t>(got), running);
        total += static_cast<std::uint64_t>(got);
        if (progress && !progress(total))
            return std::make_error_code(std::errc::operation_canceled);
    }
    crc = ~running;
    return {};
}

} // namespace quillfen
