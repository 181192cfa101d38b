// Writing a large file out as it goes: each chunk's writing starts at once and the one
// before it is waited for, so that at most two chunks are ever waiting for the disk and
// the flush before the file's rename finds little left to write.
#pragma once

#include <cstdint>
#include <fcntl.h>

namespace quillfen::posix {

class WriteBehind {
public:
    explicit WriteBehind(int fd) : fd_(fd) {}

    // The bytes from `from` on, `n` of them, have just been written.
    void wrote(std::uint64_t from, std::uint64_t n) {
        ::sync_file_range(fd_, off_t(from), off_t(n), SYNC_FILE_RANGE_WRITE);
        if (pendingEnd_ > pendingStart_)
            ::sync_file_range(fd_, off_t(pendingStart_), off_t(pendingEnd_ - pendingStart_),
                              SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE |
                                  SYNC_FILE_RANGE_WAIT_AFTER);
        pendingStart_ = from;
        pendingEnd_ = from + n;
    }

private:
    const int fd_;
    std::uint64_t pendingStart_ = 0, pendingEnd_ = 0;
};

} // namespace quillfen::posix
