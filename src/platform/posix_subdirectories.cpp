#include "platform/subdirectories.h"

#include "platform/posix_directory_stream.h"

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace quillfen {

namespace {

std::int64_t nanoseconds(const timespec& t) {
    return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// A directory's entries change only with its modification time; a listing is reused only
// when that time lay well before the listing began, so that a change in the same clock tick
// cannot hide behind it.
struct Listed {
    dev_t device = 0;
    ino_t inode = 0;
    std::int64_t mtime = 0;
    std::int64_t listedAt = 0;
    std::vector<std::string> names;
};
constexpr std::int64_t kRacyMargin = 2'000'000'000;
constexpr std::size_t kKept = 4;

class PosixSubdirectoryReader final : public SubdirectoryReader {
public:
    std::error_code list(const std::string& directory, std::vector<std::string>& names) override {
        names.clear();
        posix::DirectoryStream dir(directory);
        if (dir.error())
            return dir.error();
        const int fd = dir.fd();
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        struct stat dirStat;
        const bool known = ::fstat(fd, &dirStat) == 0;
        if (known) {
            const std::lock_guard<std::mutex> lock(mutex_);
            for (const Listed& l : kept_)
                if (l.device == dirStat.st_dev && l.inode == dirStat.st_ino &&
                    l.mtime == nanoseconds(dirStat.st_mtim) && l.listedAt - l.mtime > kRacyMargin) {
                    names = l.names;
                    return {};
                }
        }
        if (const std::error_code err = dir.startReading())
            return err;
        const std::error_code result = dir.forEach([&](std::string_view name, unsigned char type) {
            bool isDir = type == DT_DIR;
            if (type == DT_LNK || type == DT_UNKNOWN) {
                struct stat st;
                isDir = ::fstatat(fd, name.data(), &st, 0) == 0 && S_ISDIR(st.st_mode);
            }
            if (isDir)
                names.emplace_back(name);
        });
        if (!result && known)
            keep({dirStat.st_dev, dirStat.st_ino, nanoseconds(dirStat.st_mtim), nanoseconds(now),
                  names});
        return result;
    }

private:
    void keep(Listed listed) {
        const std::lock_guard<std::mutex> lock(mutex_);
        std::erase_if(kept_, [&](const Listed& l) {
            return l.device == listed.device && l.inode == listed.inode;
        });
        if (kept_.size() >= kKept)
            kept_.erase(kept_.begin());
        kept_.push_back(std::move(listed));
    }

    std::mutex mutex_;
    std::vector<Listed> kept_;
};

} // namespace

SubdirectoryReader& systemSubdirectoryReader() {
    static PosixSubdirectoryReader reader;
    return reader;
}

} // namespace quillfen
