/*
 * Reads files through POSIX calls behind the FileReader and ReadableFile interfaces. Opening a
 * path yields an object that holds the descriptor and the size seen at that moment; later reads
 * and stamps go through that descriptor, not the path. Failures come back as error codes taken
 * from errno, and callers reach it all through one shared reader.
 */
#include "platform/file_reader.h"

#include "platform/posix_descriptor.h"
#include "platform/posix_error.h"
#include "platform/posix_regular_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace quillfen {

namespace {

using posix::lastError;

FileStamp stampOf(const struct stat& st) {
    FileStamp s;
    s.size = std::uint64_t(st.st_size);
    s.mtimeSeconds = st.st_mtim.tv_sec;
    s.mtimeNanoseconds = std::uint32_t(st.st_mtim.tv_nsec);
    s.ctimeSeconds = st.st_ctim.tv_sec;
    s.ctimeNanoseconds = std::uint32_t(st.st_ctim.tv_nsec);
    // The clock the file system stamps times with, read after the look.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    s.takenAtSeconds = now.tv_sec;
    s.takenAtNanoseconds = std::uint32_t(now.tv_nsec);
    return s;
}

class PosixReadableFile final : public ReadableFile {
public:
    PosixReadableFile(posix::Fd fd, std::uint64_t size) : fd_(std::move(fd)), size_(size) {}

    std::uint64_t sizeWhenOpened() const override { return size_; }

    // Asks the descriptor, so the stamp still describes the opened file after another has been
    // renamed over its path; the reader's own stamp looks the path up afresh.
    std::error_code stamp(FileStamp& out) const override {
        struct stat st {};
        if (::fstat(fd_.get(), &st) != 0)
            return lastError();
        out = stampOf(st);
        return {};
    }

    // Loops because pread may return less than asked. End of file is no error, so callers must
    // check got: asking for 100 bytes where 60 remain gives 60, then 0, and returns success with
    // got at 60.
    std::error_code readAt(std::uint64_t offset, void* out, std::size_t count,
                           std::size_t& got) const override {
        got = 0;
        auto* p = static_cast<unsigned char*>(out);
        while (got < count) {
            const ssize_t n = ::pread(fd_.get(), p + got, count - got, off_t(offset + got));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return lastError();
            }
            if (n == 0)
                break;
            got += std::size_t(n);
        }
        return {};
    }

private:
    posix::Fd fd_;
    std::uint64_t size_;
};

class PosixFileReader final : public FileReader {
public:
    std::error_code open(const std::string& path, ReadPattern pattern,
                         std::unique_ptr<ReadableFile>& file) override {
        // Cleared first, so a failed open leaves the caller with null, not an earlier file.
        file.reset();
        posix::Fd fd;
        struct stat st {};
        if (const std::error_code err = posix::openRegularFile(path, fd, st))
            return err;
        // Only a hint over the whole file (length 0 means to its end), so its result is ignored.
        if (pattern == ReadPattern::Sequential)
            ::posix_fadvise(fd.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
        file = std::make_unique<PosixReadableFile>(std::move(fd), std::uint64_t(st.st_size));
        return {};
    }

    // Follows symbolic links; a failed lookup also counts as false.
    bool isRegularFile(const std::string& path) override {
        struct stat st;
        return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    }

    std::error_code stamp(const std::string& path, FileStamp& out) override {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0)
            return lastError();
        out = stampOf(st);
        return {};
    }
};

} // namespace

FileReader& systemFileReader() {
    static PosixFileReader reader;
    return reader;
}

} // namespace quillfen
