// Reading the bytes of a listed file: the checksum, the content check and the version
// reader. Only a regular file is opened (a link leads to its target), so that a FIFO or a
// device put in a file's place can neither block the open nor never end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <system_error>

namespace quillfen {

// What a file's metadata says at one moment: enough to tell that it changed between two
// looks. `takenAt` is the wall clock when it was looked at, on the scale of the times.
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t mtimeSeconds = 0;
    std::uint32_t mtimeNanoseconds = 0;
    std::int64_t ctimeSeconds = 0;
    std::uint32_t ctimeNanoseconds = 0;
    std::int64_t takenAtSeconds = 0;
    std::uint32_t takenAtNanoseconds = 0;

    // The same size, modification time and change time (when it was taken aside).
    bool sameFileState(const FileStamp& o) const {
        return size == o.size && mtimeSeconds == o.mtimeSeconds &&
               mtimeNanoseconds == o.mtimeNanoseconds && ctimeSeconds == o.ctimeSeconds &&
               ctimeNanoseconds == o.ctimeNanoseconds;
    }
};

// One opened file. Reads go straight into the caller's buffer and may run on several
// threads at once.
class ReadableFile {
public:
    virtual ~ReadableFile() = default;
    virtual std::uint64_t sizeWhenOpened() const = 0;
    // The opened file's stamp now.
    virtual std::error_code stamp(FileStamp& out) const = 0;
    // Reads from `offset` until `count` bytes are in or the file ends; `got` is what was
    // read, also when an error ends the read.
    virtual std::error_code readAt(std::uint64_t offset, void* out, std::size_t count,
                                   std::size_t& got) const = 0;
};

// How the file will be read: from its start to its end, or here and there.
enum class ReadPattern { Sequential, Scattered };

class FileReader {
public:
    virtual ~FileReader() = default;
    // A directory gives std::errc::is_a_directory, any other file that is not regular
    // std::errc::invalid_argument; `file` is set only when the result is no error.
    virtual std::error_code open(const std::string& path, ReadPattern pattern,
                                 std::unique_ptr<ReadableFile>& file) = 0;
    // A regular file is there now (a link followed to it).
    virtual bool isRegularFile(const std::string& path) = 0;
    // The stamp of the file the path names now (a link followed to it).
    virtual std::error_code stamp(const std::string& path, FileStamp& out) = 0;
};

FileReader& systemFileReader();

} // namespace quillfen
