// A regular file opened for reading by the checksum and the version reader: anything else
// (a directory, a FIFO, a device) is refused before it can block or never end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>

namespace quillfen {

class RegularFile {
public:
    RegularFile() = default;
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    // Follows a symbolic link to its target. A directory gives std::errc::is_a_directory,
    // any other file that is not regular std::errc::invalid_argument.
    std::error_code open(const std::string& path);
    void close();

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    std::uint64_t sizeWhenOpened() const { return size_; }

    // Reads from the current offset until `count` bytes are in or the file ends; `got` is
    // what was read, also when an error ends the read.
    std::error_code readFull(void* out, std::size_t count, std::size_t& got);

private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

} // namespace quillfen
